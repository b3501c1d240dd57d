// The gameplay HUD: set-up per level (tutorial level without restart and zoom, texts, markers),
// the running score with its bar, markers, high score and one-time celebration, the pooled score
// pop-ups that leave after two seconds of real time, and the switch to the boss panel.
#include <gtest/gtest.h>

#include "Engine/Core/GameObject.h"
#include "Engine/Time/Time.h"
#include "Game/Data/Profile.h"
#include "Game/Hole/HoleTestSupport.h"
#include "Kit/Events/EventManager.h"
#include "Kit/Pool/ObjectPool.h"
#include "UI/ScoreFlyEffect.h"
#include "UI/UiController.h"

using Gulpa::CollectableType;
using Gulpa::Profile;
using Gulpa::UiController;
using ZarnKit::Events::EventManager;

namespace {

struct FakeTutorial : Gulpa::ITutorialPanel {
    int Shown = 0, Hidden = 0;
    void Show() override { ++Shown; }
    void Hide() override { ++Hidden; }
};

// Holds the HUD with its pop-up pool and the counters the tests read. With a target of 100 and a
// bar 600 wide, one point of score is worth 6 units of marker travel.
class UiControllerTest : public HoleTest::HoleWorldTest {
protected:
    UiControllerTest() {
        // The handler must be in place before a test calls LoadUi, because the target score
        // reaches the HUD through this event.
        EventManager::OnGetLevelData +=
            ZarnKit::Events::GetLevelDataEvent(this, &UiControllerTest::LevelData);
        EventManager::OnRestartLevel += ZarnKit::Events::Action<>(this, &UiControllerTest::Restart);
        EventManager::OnZoomCamera += ZarnKit::Events::Action<bool>(this, &UiControllerTest::Zoom);

        Engine::GameObject* hudObject = Engine::GameObject::Create("Hud");
        hud = hudObject->AddComponent<Gulpa::GameplayUiRefs>();
        Engine::Transform* t = &hudObject->GetTransform();
        auto text = [&](const char* name) {
            return Engine::GameObject::Create(name, t)->AddComponent<Engine::Text>();
        };
        auto rect = [&](const char* name) {
            return Engine::GameObject::Create(name, t)->AddComponent<Engine::RectTransform>();
        };
        auto button = [&](const char* name) {
            return Engine::GameObject::Create(name, t)->AddComponent<Engine::Button>();
        };
        hud->LevelNoText = text("LevelNo");
        hud->AttemptText = text("Attempt");
        hud->CurrentScoreText = text("Score");
        hud->HighscoreText = text("High");
        hud->CurrentScoreMsg = rect("ScoreMsg");
        hud->HighScoreMsg = rect("HighMsg");
        hud->LevelProgressFillImage =
            Engine::GameObject::Create("Fill", t)->AddComponent<Engine::Image>();
        hud->LevelProgressFillImage->SetType(Engine::ImageType::Filled);
        hud->LevelBarVfx =
            Engine::GameObject::Create("BarVfx", t)->AddComponent<Engine::ParticleEffect>();
        hud->LevelBarAnim =
            Engine::GameObject::Create("BarAnim", t)->AddComponent<Engine::Animator>();
        auto controller = std::make_shared<Engine::AnimatorController>();
        controller->AddState("Idle").AddState("Win", 1.f, false);
        // The Win state is entered by a trigger of the same name from any state, so the tests can
        // look at either the pending trigger or the state reached.
        controller->AddAnyStateTransition("Idle", "Idle").AddAnyStateTransition("Win", "Win");
        hud->LevelBarAnim->SetController(controller);
        hud->DragTut = Engine::GameObject::Create("Drag", t);
        hud->RestartBtn = button("Restart");
        hud->ZoomBtn = button("Zoom");
        hud->FillWidth = 600.f;

        Engine::GameObject* popups = Engine::GameObject::Create("Popups");
        pool = popups->AddComponent<ZarnKit::ObjectPool>();
        pool->objectToPool = {"Popup", [](Engine::GameObject& root) {
                                  auto* label = root.AddComponent<Engine::Text>();
                                  root.AddComponent<Gulpa::ScoreFlyEffect>()->NumberText = label;
                              }};
        // Deliberately smaller than the three pop-ups one test shows at once, so that the pool has
        // to grow.
        pool->amountToPool = 2;
        pool->ObjectParent = &popups->GetTransform();
        auto* refs = popups->AddComponent<Gulpa::ScorePopupRefs>();
        refs->ScoreTextPool = pool;

        bossPanel = Engine::GameObject::Create("Boss");
        bossPanel->SetActive(false);
        Engine::GameObject* complete = Engine::GameObject::Create("Complete");
        // Wired while inactive, as a scene build does, so that OnEnable sees the buttons.
        Engine::GameObject* uiObject = Engine::GameObject::Create("Ui");
        uiObject->SetActive(false);
        ui = uiObject->AddComponent<UiController>();
        ui->GameplayUi = hud;
        ui->ScorePopupUi = refs;
        ui->TutorialUi = &tutorial;
        ui->bossPanelSeq = bossPanel;
        ui->LevelCompleteUi = complete->AddComponent<Gulpa::LevelCompleteUi>();
        uiObject->SetActive(true);
        world.Step();  // the pool fills on its first frame
    }
    // The events are static and outlive the fixture, so each handler is removed with the same
    // object and method it was added with. The UI object is switched off here, while the tutorial
    // member it points to still exists; members are destroyed before the base class.
    ~UiControllerTest() override {
        EventManager::OnGetLevelData -=
            ZarnKit::Events::GetLevelDataEvent(this, &UiControllerTest::LevelData);
        EventManager::OnRestartLevel -= ZarnKit::Events::Action<>(this, &UiControllerTest::Restart);
        EventManager::OnZoomCamera -= ZarnKit::Events::Action<bool>(this, &UiControllerTest::Zoom);
        ui->GetGameObject().SetActive(false);
    }

    // Every level gets the same target of 100, so a score reads directly as a percentage of the
    // bar.
    Gulpa::GulpaLevelDataRef LevelData(int index) {
        auto row = std::make_shared<Gulpa::GulpaLevelData>();
        row->LevelIndex = index;
        row->TargetScore = 100.f;
        return row;
    }
    void Restart() { ++restarts; }
    // The two values keep the calls apart in one number: a total of 1 means exactly one call with
    // true and none with false.
    void Zoom(bool during) { zooms += during ? 1 : 100; }

    // The profile is written first because LoadUi takes the level and high score from it. Leaving
    // out the high score resets it to 0, so nothing carries over from an earlier load.
    void Load(int level, float highscore = 0.f) {
        Profile::SetLevel(level);
        Profile::Highscore_Set(highscore);
        ui->LoadUi();
    }
    // Sends the score through the same event the HUD listens to, instead of calling the
    // controller. The score adds to what was collected since the load.
    static void Collect(float score) {
        EventManager::DoFireOnCollectableCollectedEvent(CollectableType::Gun, score);
    }
    // Counts the pooled copies that are active now; empty entries are skipped before they are
    // dereferenced.
    int ActivePopups() const {
        int n = 0;
        for (const auto& p : pool->pooledObjects)
            n += p && p->ActiveSelf();
        return n;
    }
    float ScoreMarkerX() const { return hud->CurrentScoreMsg->AnchoredPosition().x; }

    Gulpa::GameplayUiRefs* hud = nullptr;
    ZarnKit::ObjectPool* pool = nullptr;
    FakeTutorial tutorial;
    Engine::GameObject* bossPanel = nullptr;
    UiController* ui = nullptr;
    int restarts = 0, zooms = 0;
};

TEST_F(UiControllerTest, SetUpPerLevelShowsTheTutorialAndHidesRestartAndZoomOnLevelZero) {
    struct Case {
        int Level, Attempts;
        bool Tutorial;
        const char* LevelText;
        const char* AttemptText;
    };
    for (const Case c :
         {Case{0, 0, true, "0", "ATTEMPT: 1"}, Case{3, 2, false, "3", "ATTEMPT: 3"}}) {
        SCOPED_TRACE(c.Level);
        // Assigning a fresh value clears the counters in place, so the pointer held by the UI
        // controller stays valid.
        tutorial = {};
        // The text shows the recorded attempts plus one: none gives "ATTEMPT: 1", two give
        // "ATTEMPT: 3".
        for (int i = 0; i < c.Attempts; ++i)
            Profile::AttemptsCount_Update(c.Level);
        Load(c.Level);
        EXPECT_EQ(hud->RestartBtn->GetGameObject().ActiveSelf(), !c.Tutorial);
        EXPECT_EQ(hud->ZoomBtn->GetGameObject().ActiveSelf(), !c.Tutorial);
        EXPECT_EQ(tutorial.Shown, c.Tutorial ? 1 : 0);
        EXPECT_EQ(tutorial.Hidden, c.Tutorial ? 0 : 1);
        EXPECT_EQ(hud->LevelNoText->GetText(), c.LevelText);
        EXPECT_EQ(hud->AttemptText->GetText(), c.AttemptText);
        EXPECT_EQ(hud->CurrentScoreText->GetText(), "0.0  <sprite=0>");
        EXPECT_EQ(hud->LevelProgressFillImage->FillAmount(), 0.f);
        // A load puts the marker at 0; the offset of 15 comes in only with the first collected
        // score.
        EXPECT_EQ(hud->CurrentScoreMsg->AnchoredPosition(), Engine::Vector2(0.f));
    }
}

TEST_F(UiControllerTest, HighScoreMarkerIsHiddenAtZeroAndClampedToTheBar) {
    struct Case {
        float Highscore;
        bool Shown;
        float X;
        const char* Text;
    };
    // Target 100, bar 600 wide, markers from x = 15.
    for (const Case c : {Case{0.f, false, 15.f, "0.0"}, Case{50.f, true, 315.f, "50.0"},
                         Case{250.f, true, 600.f, "250.0"}}) {
        SCOPED_TRACE(c.Highscore);
        Load(2, c.Highscore);
        EXPECT_EQ(hud->HighScoreMsg->GetGameObject().ActiveSelf(), c.Shown);
        // The position counts only for a visible marker. A high score of 50 gives 15 + 0.5 * 600 =
        // 315; 250 would give 1515 and is held at the bar's width of 600, while the text still
        // shows the full 250.0.
        if (c.Shown) {
            EXPECT_FLOAT_EQ(hud->HighScoreMsg->AnchoredPosition().x, c.X);
        }
        EXPECT_EQ(hud->HighscoreText->GetText(), c.Text);
    }
}

TEST_F(UiControllerTest, ScoreMovesTheBarAndMarkerAndRaisesTheHighScore) {
    Load(2, 20.f);
    // Half a point is 0.005 of the target, which is 3 units on the bar: 15 + 3 = 18.
    Collect(0.5f);
    EXPECT_FLOAT_EQ(ScoreMarkerX(), 18.f);  // measured from the bar's start, not from 0
    Collect(12.f);
    EXPECT_EQ(hud->CurrentScoreText->GetText(), "12.5  <sprite=0>");
    EXPECT_FLOAT_EQ(hud->LevelProgressFillImage->FillAmount(), 0.125f);
    EXPECT_FLOAT_EQ(ScoreMarkerX(), 15.f + 75.f);
    EXPECT_FLOAT_EQ(Profile::Highscore(), 20.f);  // below the stored one
    // The total is now exactly 20, equal to the stored high score, which stays as it is; the next
    // 10 points raise it to 30.
    Collect(7.5f);
    EXPECT_FLOAT_EQ(Profile::Highscore(), 20.f);
    Collect(10.f);
    EXPECT_FLOAT_EQ(Profile::Highscore(), 30.f);
    // The total of 530 is far beyond the target, so both the fill and the marker must stop at
    // their ends.
    Collect(500.f);
    EXPECT_FLOAT_EQ(hud->LevelProgressFillImage->FillAmount(), 1.f);
    EXPECT_FLOAT_EQ(ScoreMarkerX(), 600.f);
}

TEST_F(UiControllerTest, TargetCelebrationPlaysOncePerLoadWhileCompletedIsRewritten) {
    // The second round proves that a load arms the celebration again and replaces the "COMPLETED!"
    // text left by the first.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        Load(2);
        world.Step();
        EXPECT_EQ(hud->AttemptText->GetText(), "ATTEMPT: 1");
        // One point short of the target nothing may be triggered yet.
        Collect(99.f);
        EXPECT_FALSE(hud->LevelBarAnim->IsTriggerSet("Win"));
        Collect(1.f);  // reaches the target exactly
        EXPECT_EQ(hud->AttemptText->GetText(), "COMPLETED!");
        EXPECT_TRUE(hud->LevelBarVfx->IsPlaying());
        // The animator takes up the trigger when the world steps, so the state is checked only
        // after this.
        world.Step();
        EXPECT_EQ(hud->LevelBarAnim->CurrentStateName(), "Win");
        // The effect is stopped and the text overwritten so that the next score, 105 in all, shows
        // which of the two is done again: the text is, the effect and the trigger are not.
        hud->LevelBarVfx->Stop();
        hud->AttemptText->SetText("x");
        Collect(5.f);
        EXPECT_EQ(hud->AttemptText->GetText(), "COMPLETED!");
        EXPECT_FALSE(hud->LevelBarVfx->IsPlaying());
        EXPECT_FALSE(hud->LevelBarAnim->IsTriggerSet("Win"));
    }
}

TEST_F(UiControllerTest, PopupsTakeMorePooledCopiesAndLeaveAfterTwoRealSeconds) {
    Load(2);
    // With game time standing still, only pop-ups that run on real time can leave. The scale is
    // global and is set back to 1 at the end for the tests that follow.
    Engine::Time::SetTimeScale(0.f);  // pop-ups run in real time
    for (float s : {12.5f, 1.f, 3.f})
        Collect(s);
    // The pool started with two copies, so the third score had to add one, and all three are in
    // use.
    EXPECT_EQ(ActivePopups(), 3);
    EXPECT_EQ(pool->pooledObjects.size(), 3u);
    // The first copy in the pool serves the first score, which is shown with a plus sign and one
    // decimal.
    EXPECT_EQ(pool->pooledObjects[0]->GetComponent<Gulpa::ScoreFlyEffect>()->NumberText->GetText(),
              "+12.5 <sprite index=0>");
    // The checks at 1.9 s and 2.1 s enclose the two seconds a pop-up lasts.
    RunSeconds(1.9);
    EXPECT_EQ(ActivePopups(), 3);
    RunSeconds(0.2);
    EXPECT_EQ(ActivePopups(), 0);
    Engine::Time::SetTimeScale(1.f);
}

TEST_F(UiControllerTest, ButtonsHintAndBossPanel) {
    Load(2);
    hud->RestartBtn->Click();
    hud->ZoomBtn->Click();
    EXPECT_EQ(restarts, 1);
    // A total of 1 also tells that the zoom button sent true.
    EXPECT_EQ(zooms, 1);
    // The hint is switched off before it is switched on, because the object starts active and
    // showing it first would prove nothing.
    EventManager::DoFireShowHideDragTutorialEvent(false);
    EXPECT_FALSE(hud->DragTut->ActiveSelf());
    EventManager::DoFireShowHideDragTutorialEvent(true);
    EXPECT_TRUE(hud->DragTut->ActiveSelf());

    // The level-complete panel is opened first, so that the start of the boss sequence has
    // something to close.
    ui->LevelCompleteUi->Show();
    EventManager::DoFireStartMonsterSequenceEvent();
    EXPECT_FALSE(hud->GetGameObject().ActiveSelf());
    EXPECT_FALSE(ui->LevelCompleteUi->GetGameObject().ActiveSelf());
    EXPECT_TRUE(bossPanel->ActiveSelf());
    // The boss sequence left the HUD hidden, so a level load has to bring it back for the next
    // attempt.
    Load(2);
    EXPECT_TRUE(hud->GetGameObject().ActiveSelf());
}

}  // namespace

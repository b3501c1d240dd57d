// The boss fight as the scene builds it: every ending of the fight (won or lost, with all bullets
// spent, at the final trigger, at the hole, with no bullets at all) with its timing on the
// simulated clock, its single completion, its animation, the kill report and the booster reset;
// the health bar; a boss that nobody fires at; the fight intro with and without the fight's
// interstitial advertisement; and a whole fight in the gameplay scene that leaves nothing behind.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Template.h"
#include "Engine/Loop/World.h"
#include "Game/Boss/BossAnimPanel.h"
#include "Game/Boss/BossController.h"
#include "Game/Boss/BossTestSupport.h"
#include "Game/Boss/HealthBar.h"
#include "Game/Boss/MonsterController.h"
#include "Game/Boss/ShooterRef.h"
#include "Game/Data/Profile.h"
#include "Game/Hole/Flow/GulpaGameController.h"
#include "Game/Hole/Level/LevelController.h"
#include "Scenes/BossFight.h"
#include "Scenes/GameplayScene.h"

using Gulpa::BoosterType;
using Gulpa::CollectableType;
using Gulpa::Profile;
using ZarnKit::Events::EventManager;

namespace {

// Plays boss fights on the simulated clock and judges them by what the recorder, the animator and
// the analytics noted. A test sets the level's answers, calls Build(), starts the sequence, waits
// for the landing, presses a fire button and runs until a completion is recorded. BossEnding
// repeats this for a table of endings, BossIntroTest puts an ads manager in front of it, and the
// last test takes the fight from the gameplay scene instead of Build(). kFrame is one simulated
// frame in seconds, the unit of the timing tolerances.
constexpr double kFrame = 0.02;

// Holds what the fight tests share: the built fight, the animator states entered so far and the
// analytics recorders. The fake level and the event recorder come from the base class.
class BossFightTest : public BossTest::BossWorldTest {
protected:
    // Timer starts at level 3 so that a reset can be seen: it reads 1 after a won fight and still
    // 3 after a lost one.
    BossFightTest() {
        Profile::SetLevel(5);  // the level the fight's start has already advanced to
        Profile::CurrentBoosterLevel_Set(BoosterType::Timer, 3);
    }

    // The panel is inactive before the fight is built under it, as it must be hidden until the
    // sequence starts. Call this before any helper that uses fight, whose references are not
    // filled until then.
    void Build() {
        bossPanel = Engine::GameObject::Create("BossPanel");
        bossPanel->SetActive(false);
        fight = Gulpa::Scenes::BuildBossFight(Canvas(), *bossPanel, {});
        // Attached before the sequence starts, so the landing is in the list too. Every entry is
        // appended, which lets a test tell one Death from two.
        fight.Boss->animator->OnStateEntered().AddListener(
            [this](const std::string& state) { states.push_back(state); });
    }
    // The comparison adds 0 or 1, so a state that was never entered gives 0.
    int Entered(const std::string& state) const {
        int n = 0;
        for (const auto& s : states)
            n += s == state;
        return n;
    }
    // Starts the sequence and waits for the landing (the fire panel shows).
    void StartAndLand() {
        EventManager::DoFireStartMonsterSequenceEvent();
        // Gives up after five simulated seconds. ASSERT_TRUE needs a function returning void, so
        // the helper hands nothing back.
        ASSERT_TRUE(RunUntil([&] { return fight.FireHolder->GetGameObject().ActiveSelf(); }, 5.0));
    }
    // Looks the button up on each call, because the holder is emptied at the end of a fight and
    // filled again for the next. Valid after the landing, with i below the number of buttons.
    Engine::Button& Button(std::size_t i) { return *Gulpa::Scenes::FireButtons(fight)[i]; }
    // A finger on the button for the given frames.
    void Tap(Engine::Button& button, int frames = 1) {
        // A held button spends one bullet a frame, so the frame count chooses the number of shots:
        // with three guns, one frame leaves two bullets and three or more frames leave none.
        Hold(button);
        world.RunFrames(frames);
        Lift(button);
        world.Step();
    }

    Engine::GameObject* bossPanel = nullptr;
    Gulpa::Scenes::BossFightRefs fight;
    std::vector<std::string> states;
    AdsTest::AnalyticsRecorders analytics;
};

// The way a fight is steered to its end. Together with the level's win status it decides which
// ending is expected.
enum class Path { AllSpent, Trigger, HoleReached, NoBullets };

struct EndingCase {
    const char* name;
    bool won;
    Path path;
    double secondsAfterAnchor;  // completion after the path's moment (see Anchor)
    Gulpa::BossEnding ending;
};

// Shares its name with the game's enumeration, which is therefore written Gulpa::BossEnding in
// this file.
class BossEnding : public BossFightTest, public ::testing::WithParamInterface<EndingCase> {
protected:
    // The moment each path's ending is timed from: the hit that found every bullet spent, the
    // arrival at the final trigger, the arrival at the hole, the first press.
    double Anchor(Path path) const {
        // Call it only after the path's moment has been recorded, since front() needs a non-empty
        // list; the test asks after the completion. For AllSpent the first hit is the right moment
        // because the five-frame press has fired all three bullets before it lands. The arrival at
        // the hole is not recorded, so it is computed as the first press plus the walking time.
        switch (path) {
            case Path::AllSpent:
                return recorder.DamageTimes.front();
            case Path::Trigger:
                return recorder.Reached.front();
            case Path::HoleReached:
                return recorder.FirstClickTimes.front() + Gulpa::BossController::kWalkSeconds;
            case Path::NoBullets:
                return recorder.FirstClickTimes.front();
        }
        return 0.0;
    }
};

TEST_P(BossEnding, EndsOnceWithItsTimingAnimationReportAndReset) {
    const EndingCase& c = GetParam();
    // The answers are in place before the fight is built. The path with no bullets still has an
    // entry, a Bomb with a count of 0, so that there is a button to press.
    level.Won = c.won;
    *level.Counts = {{c.path == Path::NoBullets ? CollectableType::Bomb : CollectableType::Gun,
                      c.path == Path::NoBullets ? 0 : 3}};
    Build();
    if (c.path == Path::HoleReached)  // a trigger off the path is never reached
        fight.TriggerPoint->GetTransform().SetPosition({50.f, 0.f, 9.f});
    StartAndLand();
    // Five frames are more than enough to spend three bullets. On the other paths one frame fires
    // a single shot, and the two bullets left keep the boss walking on.
    Tap(Button(0), c.path == Path::AllSpent ? 5 : 1);
    ASSERT_TRUE(RunUntil([&] { return !recorder.Completions.empty(); }, 20.0));
    // Runs well past the ending, so that a second completion would show up in the count below.
    RunSeconds(10.0);

    ASSERT_EQ(recorder.Completions.size(), 1u);
    EXPECT_EQ(fight.Boss->LastEnding(), c.ending);
    // The tolerance is 3 * 0.02 = 0.06 s. A won fight with all bullets spent must complete about
    // 2.02 s after the first hit, between 1.96 and 2.08.
    EXPECT_NEAR(recorder.Completions[0] - Anchor(c.path), c.secondsAfterAnchor, 3 * kFrame);
    EXPECT_EQ(recorder.Reached.size(), c.path == Path::Trigger ? 1u : 0u);
    EXPECT_EQ(recorder.Volleys, c.path == Path::Trigger ? 1 : 0);
    // A won level is not enough: a boss that reaches the hole, or meets no bullets, attacks all
    // the same. For won with HoleReached this is false, so one Attack, one Failure haptic and no
    // kill report are expected.
    const bool dies = c.won && (c.path == Path::AllSpent || c.path == Path::Trigger);
    EXPECT_EQ(Entered("Death"), dies ? 1 : 0);
    EXPECT_EQ(Entered("Attack"), dies ? 0 : 1);
    EXPECT_EQ(analytics.DesignCount("level_boss_killed"), dies ? 1 : 0);
    EXPECT_EQ(Count(Platform::Haptics::Played(), Platform::HapticPreset::Failure), dies ? 0 : 1);
    // Hidden again and reset: the boss back at its start, the booster levels reset after a win.
    EXPECT_FALSE(bossPanel->ActiveSelf());
    EXPECT_EQ(fight.Boss->GetTransform().Position(), Gulpa::GameContent::Boss()->BossStartPos);
    EXPECT_EQ(fight.FireHolder->ChildCount(), 0u);
    EXPECT_EQ(Profile::CurrentBoosterLevel_Get(BoosterType::Timer), c.won ? 1 : 3);
    // Compares two truth values, so it demands the reset message after a win and its absence after
    // a loss. It looks at the last message only; anything logged later at this level would hide
    // the reset.
    EXPECT_EQ(log.At(Engine::LogLevel::Log).back() == "Reset All Levels", c.won);
}

// The extra frames are steps spent between the anchor and the ending, so 3.0 + 2 * kFrame means
// 3.04 s. The last argument turns each case's name into the test's suffix, which GoogleTest
// requires to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Endings, BossEnding,
    ::testing::Values(EndingCase{"WonAllSpentDiesAndRetreats", true, Path::AllSpent, 2.0 + kFrame,
                                 Gulpa::BossEnding::KilledAllFired},
                      EndingCase{"LostAllSpentRunsToTheHoleAndAttacks", false, Path::AllSpent,
                                 4.0 + kFrame, Gulpa::BossEnding::AttackAllFired},
                      EndingCase{"WonAtTriggerDiesAfterASecond", true, Path::Trigger,
                                 3.0 + 2 * kFrame, Gulpa::BossEnding::KilledAtTrigger},
                      EndingCase{"LostAtTriggerAttacks", false, Path::Trigger, 4.0 + 2 * kFrame,
                                 Gulpa::BossEnding::AttackAtTrigger},
                      EndingCase{"WonHoleReachedAttacks", true, Path::HoleReached, 4.0 + kFrame,
                                 Gulpa::BossEnding::AttackAtHole},
                      EndingCase{"LostHoleReachedAttacks", false, Path::HoleReached, 4.0 + kFrame,
                                 Gulpa::BossEnding::AttackAtHole},
                      EndingCase{"WonNoBulletsWalksFastAndAttacks", true, Path::NoBullets,
                                 4.0 + kFrame, Gulpa::BossEnding::AttackNoBullets},
                      EndingCase{"LostNoBulletsWalksFastAndAttacks", false, Path::NoBullets,
                                 4.0 + kFrame, Gulpa::BossEnding::AttackNoBullets}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BossFightTest, KillOnTheTutorialLevelIsReportedAsTheTutorialBoss) {
    // Replaces the fixture's level 5 before the fight starts; the kill must then be counted under
    // the tutorial name and not under both.
    Profile::SetLevel(1);
    level.Won = true;
    *level.Counts = {{CollectableType::Gun, 2}};
    Build();
    StartAndLand();
    Tap(Button(0), 3);
    ASSERT_TRUE(RunUntil([&] { return !recorder.Completions.empty(); }, 20.0));
    EXPECT_EQ(analytics.DesignCount("tutorial_level_boss_killed"), 1);
    EXPECT_EQ(analytics.DesignCount("level_boss_killed"), 0);
}

TEST_F(BossFightTest, SecondFightPlaysItsOwnEndingAndReportsItsOwnKill) {
    level.Won = true;
    Build();
    // Both rounds run on one built fight, so leftovers of the first would show in the second. The
    // bullets are supplied anew each time, while the recorders keep counting, which is why the
    // totals are compared with round.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        *level.Counts = {{CollectableType::Gun, 2}};
        StartAndLand();
        // The hand must be shown again in the second round, although the button was already
        // pressed in the first.
        EXPECT_TRUE(fight.FireHolder->GetChild(0)
                        .GetGameObject()
                        .GetComponent<Gulpa::ShooterRef>()
                        ->handTutorail->ActiveSelf());
        Tap(Button(0), 3);
        ASSERT_TRUE(
            RunUntil([&] { return recorder.Completions.size() == std::size_t(round); }, 20.0));
        // Leaves time for a late repeat of the completion before the totals are checked.
        RunSeconds(3.0);
        EXPECT_EQ(recorder.Completions.size(), std::size_t(round));
        EXPECT_EQ(analytics.DesignCount("level_boss_killed"), round);
        EXPECT_EQ(Entered("Death"), round);
    }
}

TEST_F(BossFightTest, HealthBarStartsAtTheTargetAndDropsWithEveryHit) {
    level.Target = 250.f;
    *level.Counts = {{CollectableType::Gun, 3}};  // damage 3 each
    Build();
    // Fired directly instead of through StartAndLand(), because the bar must be full as soon as
    // the sequence starts, before the boss has landed.
    EventManager::DoFireStartMonsterSequenceEvent();
    EXPECT_EQ(fight.Health->slider->MaxValue(), 250.f);
    EXPECT_EQ(fight.Health->Value(), 250.f);
    EXPECT_EQ(fight.Boss->bossHealth, 250);
    ASSERT_TRUE(RunUntil([&] { return fight.FireHolder->GetGameObject().ActiveSelf(); }, 5.0));
    Tap(Button(0), 1);
    ASSERT_TRUE(RunUntil([&] { return !recorder.Damage.empty(); }, 5.0));
    // One frame of pressing fires one bullet: 250 - 3 = 247.
    EXPECT_EQ(fight.Health->Value(), 247.f);
}

TEST_F(BossFightTest, EmptyHealthBarDoesNotEndTheFight) {
    // Less than two hits are worth: 5 - 3 - 3 = -1. The boss's own health may go below zero, while
    // the bar stops at 0.
    level.Target = 5.f;
    *level.Counts = {{CollectableType::Gun, 3}};  // damage 3 each
    Build();
    StartAndLand();
    // Two frames fire two of the three bullets. The one left keeps the fight from counting as
    // spent.
    Tap(Button(0), 2);
    ASSERT_TRUE(RunUntil([&] { return recorder.Damage.size() == 2; }, 5.0));
    EXPECT_EQ(fight.Boss->bossHealth, -1);
    EXPECT_EQ(fight.Health->Value(), 0.f);
    EXPECT_TRUE(recorder.Completions.empty());
    // It walks on to the final trigger with the bullet left.
    EXPECT_TRUE(RunUntil([&] { return !recorder.Reached.empty(); }, 10.0));
    // Checked at the moment of arrival: the ending has begun there but completes seconds later.
    EXPECT_TRUE(recorder.Completions.empty());
}

TEST_F(BossFightTest, WithoutAPressTheBossStaysLanded) {
    *level.Counts = {{CollectableType::Gun, 3}};
    Build();
    StartAndLand();
    EXPECT_TRUE(fight.Overlays->taptoFireUi->ActiveSelf());
    // A full minute, far longer than any ending takes, to show that the walk waits for a press and
    // not for a timer.
    RunSeconds(60.0);
    EXPECT_EQ(fight.Boss->GetTransform().Position(), Gulpa::GameContent::Boss()->BossStartPos);
    EXPECT_TRUE(recorder.Completions.empty());
    EXPECT_EQ(Entered("Walking"), 0);
    EXPECT_EQ(Entered("Landing"), 1);
}

TEST_F(BossFightTest, BotPressesThroughTheButtonsPointerEvents) {
    *level.Counts = {{CollectableType::Gun, 10}};
    Build();
    StartAndLand();
    Engine::Button& button = Button(0);
    Gulpa::Scenes::PressFireButton(button);
    // Four frames held spend four of the ten bullets, and the four frames after the release spend
    // none, which leaves the 6 expected below.
    world.RunFrames(4);
    Gulpa::Scenes::ReleaseFireButton(button);
    world.RunFrames(4);
    EXPECT_EQ(recorder.FirstClicks, 1);
    EXPECT_FALSE(fight.Overlays->taptoFireUi->ActiveSelf());
    EXPECT_EQ(fight.FireHolder->GetChild(0)
                  .GetGameObject()
                  .GetComponent<Gulpa::ShooterRef>()
                  ->totalBullets,
              6);
}

// ---- the fight's intro and its advertisement
// ------------------------------------------------------

class BossIntroTest : public BossFightTest {
protected:
    // An ads manager over two scripted networks, started, with the pacing clock 31 s on.
    void CreateAds(bool loaded) {
        // The manager's fields are set inside the template's builder, so the networks and the
        // switched-off app-open advertisement are in place before its start-up runs.
        Engine::Template t{"Ads", [&](Engine::GameObject& root) {
                               manager = root.AddComponent<Gulpa::AdsManager>();
                               manager->CanShowAppopenOnStart = false;
                               auto add = [&](const char* name) {
                                   return Engine::GameObject::Create(name, &root.GetTransform())
                                       ->AddComponent<AdsTest::ScriptedNetwork>();
                               };
                               manager->adNetwork = add("Mediation");
                               network = add("Network");
                               manager->admobAdNetwork = network;
                           }};
        Engine::Instantiate(t);
        world.Step();
        // Set after the step, when start-up is over, so that the test has the last word on whether
        // an interstitial is ready.
        network->interstitialLoaded = loaded;
        Clock().SetWallStart(Engine::SimulatedClock::DefaultWallStart() + std::chrono::seconds(31));
    }
    // Usable after Build(), which fills in the overlays.
    Engine::GameObject& Intro() { return *fight.Overlays->bossFghtBlockerAnim; }

    Gulpa::AdsManager* manager = nullptr;
    // The network on which the fight's interstitial is expected. Both pointers are null until
    // CreateAds() and refer to objects living in the world.
    AdsTest::ScriptedNetwork* network = nullptr;
};

TEST_F(BossIntroTest, WithoutAnAllowedAdvertisementTheIntroShowsAtTheLanding) {
    Profile::SetLevel(0);  // too early for interstitials
    CreateAds(true);
    *level.Counts = {{CollectableType::Gun, 3}};
    Build();
    EventManager::DoFireStartMonsterSequenceEvent();
    EXPECT_TRUE(Intro().ActiveSelf());
    // An interstitial is loaded, so a count of 0 shows that the level rule held it back.
    EXPECT_EQ(network->Count("ShowInterstitial monster_fight"), 0);
    StartAndLand();
    Tap(Button(0));
    EXPECT_FALSE(Intro().ActiveSelf());
    EXPECT_FALSE(fight.Overlays->taptoFireUi->ActiveSelf());
}

TEST_F(BossIntroTest, PacedInterstitialComesFirstAndTheIntroFollowsItsClose) {
    CreateAds(true);
    *level.Counts = {{CollectableType::Gun, 3}};
    Build();
    EventManager::DoFireStartMonsterSequenceEvent();
    EXPECT_EQ(network->Count("ShowInterstitial monster_fight"), 1);
    EXPECT_FALSE(Intro().ActiveSelf());
    // The advertisement stays open for these two seconds. The intro must wait for the close below,
    // not for time since the start.
    RunSeconds(2.0);
    EXPECT_FALSE(Intro().ActiveSelf());
    manager->OnInterstitialClosed();
    const double closed = Now();
    ASSERT_TRUE(RunUntil([&] { return Intro().ActiveSelf(); }, 2.0));
    EXPECT_NEAR(Now() - closed, Gulpa::BossAnimPanel::kIntroAfterAdSeconds, 2 * kFrame);
}

TEST_F(BossIntroTest, NothingLoadedRunsTheCallbackAtOnceAndTheIntroFollows) {
    CreateAds(false);
    *level.Counts = {{CollectableType::Gun, 3}};
    Build();
    const double start = Now();
    EventManager::DoFireStartMonsterSequenceEvent();
    EXPECT_FALSE(Intro().ActiveSelf());
    ASSERT_TRUE(RunUntil([&] { return Intro().ActiveSelf(); }, 2.0));
    // Without an advertisement the same delay is measured from the start event, with a tolerance
    // of two frames, 0.04 s.
    EXPECT_NEAR(Now() - start, Gulpa::BossAnimPanel::kIntroAfterAdSeconds, 2 * kFrame);
}

TEST_F(BossIntroTest, DeclinedRequestLeavesTheIntroHiddenAndTheFightGoesOn) {
    CreateAds(true);
    manager->canShowInterstitial = false;  // another one still counts as showing
    level.Won = true;
    *level.Counts = {{CollectableType::Gun, 2}};
    Build();
    StartAndLand();
    // Time enough for a delayed intro to appear, had the declined request still led to one.
    RunSeconds(3.0);
    EXPECT_FALSE(Intro().ActiveSelf());
    Tap(Button(0), 3);
    EXPECT_TRUE(RunUntil([&] { return !recorder.Completions.empty(); }, 20.0));
}

TEST_F(BossIntroTest, AdvertisementClosingAfterTheFirstPressBringsNoIntro) {
    CreateAds(true);
    *level.Counts = {{CollectableType::Gun, 3}};
    Build();
    StartAndLand();
    Tap(Button(0));
    // The close arrives after the first press has started the fight, when an intro would cover the
    // fire buttons.
    manager->OnInterstitialClosed();
    RunSeconds(1.0);
    EXPECT_FALSE(Intro().ActiveSelf());
}

// ---- in the gameplay scene ---------------------------------------------------------------------

TEST_F(BossFightTest, WholeFightInTheGameplaySceneLeavesNothingBehind) {
    Profile::SetLevel(1);
    world.LoadSceneNow(Gulpa::Scenes::RegisterGameplayScene());
    const Gulpa::Scenes::GameplaySceneRefs& scene = Gulpa::Scenes::LastGameplayScene();
    ASSERT_TRUE(RunUntil([&] { return scene.Flow->HasStarted(); }, 5.0));
    world.RunFrames(5);
    // Takes the scene's own fight in place of Build(). No state listener is attached on this
    // route, so states stays empty and Entered() is of no use here.
    fight = scene.Boss;
    ASSERT_NE(fight.Monster, nullptr);
    // The bot's haul: ten guns.
    EventManager::OnGetCollectedData -=
        ZarnKit::Events::GetCollectedDataEvent(&level, &BossTest::FakeLevel::Collected);
    EventManager::OnGetLevelWinStatus -=
        ZarnKit::Events::Func<bool>(&level, &BossTest::FakeLevel::WinStatus);
    EventManager::OnGetTargetScore -=
        ZarnKit::Events::Func<float>(&level, &BossTest::FakeLevel::TargetScore);
    for (int i = 0; i < 10; ++i)
        EventManager::DoFireOnCollectableCollectedEvent(CollectableType::Gun, 1.f);
    world.Step();
    // Taken after the haul has been processed and before the fight creates its own objects, as the
    // mark to return to.
    const std::size_t baseline = world.ObjectCount();

    EventManager::DoFireStartMonsterSequenceEvent();
    ASSERT_TRUE(RunUntil([&] { return fight.FireHolder->GetGameObject().ActiveSelf(); }, 5.0));
    std::vector<Engine::Button*> buttons = Gulpa::Scenes::FireButtons(fight);
    ASSERT_FALSE(buttons.empty());
    for (Engine::Button* button : buttons)
        Gulpa::Scenes::PressFireButton(*button);
    ASSERT_TRUE(RunUntil([&] { return !recorder.Completions.empty(); }, 30.0));
    // The list is fetched again because the fight may have removed its buttons by now; the
    // pointers gathered before it could refer to objects that are gone.
    for (Engine::Button* button : Gulpa::Scenes::FireButtons(fight))
        Gulpa::Scenes::ReleaseFireButton(*button);
    RunSeconds(3.0);
    EXPECT_EQ(recorder.Completions.size(), 1u);
    EXPECT_GE(recorder.Damage.size(), 10u);
    EXPECT_FALSE(fight.BossPanel->ActiveSelf());
    // The swallowed props' own clean-up aside, the fight's objects are all gone.
    EXPECT_LE(world.ObjectCount(), baseline);
    EXPECT_EQ(CountObjectsNamed("GunRound"), 0);
    EXPECT_EQ(fight.FireHolder->ChildCount(), 0u);
}

}  // namespace

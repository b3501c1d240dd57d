/*
 * Checks the controller that loads a level, keeps the score and decides whether the attempt is
 * won. The tests feed it through the static event manager, as the game does: level rows and hole
 * thresholds first, then a load, then collected items. Results are read from the controller, from
 * two fakes standing in for the hole and the listener for cleared ground, and from the hub, which
 * records outgoing events as text. Rows and thresholds have to be added before the load or
 * collection that uses them, and the stored profile level picks the row.
 */
#include <gtest/gtest.h>

#include "Game/Data/Profile.h"
#include "Game/Hole/HoleTestSupport.h"
#include "Game/Hole/Level/Level.h"
#include "Game/Hole/Level/LevelController.h"

using Gulpa::CollectableType;
using Gulpa::GulpaLevelData;
using Gulpa::HoleSizeThreshold;
using Gulpa::LevelController;
using Gulpa::Profile;
using ZarnKit::Events::EventManager;

namespace {

// Records the calls in order, so tests can check the sequence of bar fills and not just the last
// value.
struct FakeHole : Gulpa::ILevelHole {
    std::vector<Engine::Vector3> Teleports;
    std::vector<float> Fills;
    void TeleportToPosition(const Engine::Vector3& p) override { Teleports.push_back(p); }
    void SetSizeThresholdBarFill(float fill) override { Fills.push_back(fill); }
};

struct ClearedCounter : Gulpa::ICollectablesCleared {
    int Count = 0;
    void OnCollectablesCleared() override { ++Count; }
};

class LevelControllerTest : public HoleTest::HoleWorldTest {
protected:
    // Wires the controller to the fakes and replaces its sound output with a list. The
    // configuration gives level 0 the kinds Gun and Bullet and level 1 only Nuke, so the first
    // kind in the count table tells which list a load has picked.
    LevelControllerTest() {
        hub.Subscribe();
        Engine::GameObject* go = Engine::GameObject::Create("LevelController");
        controller = go->AddComponent<LevelController>();
        controller->PlaySound = [this](Gulpa::SoundType s) { sounds.push_back(s); };
        controller->Initialize(&hole, &cleared);
        Config().LevelCollectables = {{{CollectableType::Gun, CollectableType::Bullet}},
                                      {{CollectableType::Nuke}}};
    }

    // Rows through the hub as the meta loader sends them: index i, time 60, target 100 + 100 i.
    void AddRows(int count) {
        for (int i = 0; i < count; ++i)
            EventManager::DoFireAddLevelDataEvent(std::make_shared<GulpaLevelData>(
                GulpaLevelData{i, 60.f, 100.f + 100.f * static_cast<float>(i), 10, 20}));
    }
    // Each threshold pairs the score to reach with the factor the hole grows by. The tests pass
    // them in ascending order of score.
    void AddThresholds(std::initializer_list<HoleSizeThreshold> thresholds) {
        for (const HoleSizeThreshold& t : thresholds)
            EventManager::DoFireAddHoleSizeThreshData(t);
    }
    // A level template of collectables props, with an optional start point.
    static Engine::Template LevelTemplate(std::string name, int collectables,
                                          std::optional<Engine::Vector3> start = std::nullopt) {
        // The lambda runs later, when the template is instantiated, so it captures the count and
        // start point by value; the parameters are gone by then.
        return {name, [collectables, start](Engine::GameObject& root) {
                    auto* level = root.AddComponent<Gulpa::Level>();
                    level->CollectableCount = collectables;
                    if (start) {
                        auto* point = Engine::GameObject::Create("Start", &root.GetTransform());
                        // Local to the root, so it equals the world position the hole should go to
                        // as long as the root sits at the origin.
                        point->GetTransform().SetLocalPosition(*start);
                        level->LevelStartPoint = &point->GetTransform();
                    }
                }};
    }
    void Collect(CollectableType type, float score) {
        EventManager::DoFireOnCollectableCollectedEvent(type, score);
    }
    // Copies the table into a list in its own iteration order, so comparisons also check the order
    // of kinds. It dereferences the table, so a level must have been loaded.
    std::vector<std::pair<CollectableType, int>> Counts() const {
        return {controller->CollectedCounts()->begin(), controller->CollectedCounts()->end()};
    }

    LevelController* controller = nullptr;
    FakeHole hole;
    ClearedCounter cleared;
    std::vector<Gulpa::SoundType> sounds;
};

TEST_F(LevelControllerTest, LoadLevelInstantiatesTheContentAndPlacesTheHole) {
    AddRows(2);
    controller->LevelData = {LevelTemplate("L0", 5), LevelTemplate("L1", 7, {{2.f, 0.f, -3.f}})};
    Profile::CurrentBoosterLevel_Set(Gulpa::BoosterType::Size, 3);
    // Selects the second row and template; every expected value below belongs to L1.
    Profile::SetLevel(1);

    controller->LoadLevel();
    EXPECT_EQ(controller->CurrentLevelData()->LevelIndex, 1);
    EXPECT_EQ(controller->CollectablesLeft(), 7);
    ASSERT_NE(controller->CurrentLevelInstance(), nullptr);
    EXPECT_EQ(controller->CurrentLevelInstance()->GetGameObject().Name(), "L1");
    EXPECT_EQ(hole.Teleports, (std::vector<Engine::Vector3>{{2.f, 0.f, -3.f}}));
    // One single fill of 0: the bar starts empty on a load.
    EXPECT_EQ(hole.Fills, (std::vector<float>{0.f}));
    EXPECT_EQ(hub.Events, (std::vector<std::string>{"boostercam 3 now", "cam 0 now"}));
    // Every kind of the level is present for the boss fight, even before any is swallowed.
    EXPECT_EQ(Counts(), (std::vector<std::pair<CollectableType, int>>{{CollectableType::Nuke, 0}}));

    // A reload replaces the content and starts a new table of counts.
    const Gulpa::CollectedCountsRef first = controller->CollectedCounts();
    // A reference that turns false once its object is destroyed, so it can be tested after the
    // reload.
    Engine::Ref<Engine::GameObject> old = &controller->CurrentLevelInstance()->GetGameObject();
    controller->LoadLevel();
    world.Step();
    EXPECT_FALSE(old);
    EXPECT_NE(controller->CollectedCounts(), first);
    EXPECT_EQ(EventManager::DoFireGetCollectedDataEvent(), controller->CollectedCounts());
}

// Row and kind list fall back differently. With two of each, level 2 or 9 goes back to row 0 but
// takes the last kind list, Nuke; a negative level does the same.
TEST_F(LevelControllerTest, PastTheLastLevelTheFirstRowAndTheLastKindListAreUsed) {
    AddRows(2);
    controller->LevelData = {LevelTemplate("L0", 5, {{1.f, 0.f, 1.f}}), LevelTemplate("L1", 7)};
    struct Case {
        int Level;
        int Row;
        CollectableType FirstKind;
    };
    for (const Case c : {Case{0, 0, CollectableType::Gun}, Case{2, 0, CollectableType::Nuke},
                         Case{9, 0, CollectableType::Nuke}, Case{-4, 0, CollectableType::Nuke}}) {
        SCOPED_TRACE(c.Level);
        Profile::SetLevel(c.Level);
        controller->LoadLevel();
        EXPECT_EQ(controller->CurrentLevelData()->LevelIndex, c.Row);
        EXPECT_EQ(controller->CurrentLevelInstance()->GetGameObject().Name(), "L0");
        EXPECT_EQ(controller->CollectedCounts()->begin()->first, c.FirstKind);
        EXPECT_EQ(hole.Teleports.back(), Engine::Vector3(1.f, 0.f, 1.f));
        world.Step();
    }
    // Without a start point the hole goes to the origin.
    controller->LoadLevel(controller->GetGameLevelData(1));
    EXPECT_EQ(hole.Teleports.back(), Engine::Vector3(0.f));
}

// The bar shows (score - previous threshold) / (next - previous). At most one threshold is
// consumed per item, however many the score has passed, and each growth empties the bar.
TEST_F(LevelControllerTest, ThresholdsGrowTheHoleOneStepPerItemAndFillTheBar) {
    AddRows(1);
    AddThresholds({{10.f, 1.5f}, {20.f, 1.2f}, {40.f, 1.1f}});
    controller->LevelData = {LevelTemplate("L0", 50)};
    controller->LoadLevel();
    // Loading has already sent camera events and a fill of 0, which would shift the sequences
    // compared below.
    hub.Events.clear();
    hole.Fills.clear();

    Collect(CollectableType::Gun, 4.f);      // 4 of 10
    Collect(CollectableType::Gun, 4.f);      // 8 of 10
    Collect(CollectableType::Gun, 14.f);     // 22: passes 10 and 20, grows once
    Collect(CollectableType::Bullet, 1.f);   // 23: the second growth follows
    Collect(CollectableType::Bullet, 1.f);   // 24: (24 - 20) / (40 - 20)
    Collect(CollectableType::Bullet, 16.f);  // 40: the last threshold
    Collect(CollectableType::Bullet, 5.f);   // past every threshold: nothing more

    // At 22 the bar gets 22 / 10 = 2.2, then 0 for the growth. At 23 it is measured from 10 to 20,
    // giving 13 / 10 = 1.3, then 0 again. The fill may therefore exceed 1. The seventh item adds
    // no entry, as no threshold is left.
    const std::vector<float> fills = {0.4f, 0.8f, 2.2f, 0.f, 1.3f, 0.f, 0.2f, 1.f, 0.f};
    ASSERT_EQ(hole.Fills.size(), fills.size());
    for (std::size_t i = 0; i < fills.size(); ++i)
        EXPECT_FLOAT_EQ(hole.Fills[i], fills[i]) << i;
    std::vector<std::string> grown;
    // Keeps the growth events by dropping those that start with "collected", one of which comes
    // with each item.
    for (const std::string& e : hub.Events)
        if (e.rfind("collected", 0) != 0)
            grown.push_back(e);
    EXPECT_EQ(grown, (std::vector<std::string>{"size 1.5 rel", "cam 1 anim", "size 1.2 rel",
                                               "cam 2 anim", "size 1.1 rel", "cam 3 anim"}));
    EXPECT_EQ(sounds, std::vector<Gulpa::SoundType>(3, Gulpa::SoundType::Booster_Power));
    EXPECT_EQ(controller->CurrentHoleLevel(), 3);
    EXPECT_FLOAT_EQ(controller->CurrentScore(), 45.f);
    // Counting goes on past the last threshold: the fourth bullet is the item that no longer moved
    // the bar.
    EXPECT_EQ(Counts(), (std::vector<std::pair<CollectableType, int>>{
                            {CollectableType::Gun, 3}, {CollectableType::Bullet, 4}}));
}

// Reaching the target and clearing the ground are separate events: the win flag turns on at 110 of
// 100 points while one of the three items is still left, and the cleared call comes only with the
// last.
TEST_F(LevelControllerTest, TheTargetSetsTheWinFlagAndTheLastItemReportsTheClearedGround) {
    AddRows(1);  // target 100
    AddThresholds({{50.f, 2.f}});
    controller->LevelData = {LevelTemplate("L0", 3)};
    controller->LoadLevel();
    hub.Events.clear();

    Collect(CollectableType::Gun, 30.f);
    EXPECT_FALSE(EventManager::DoFireGetLevelWinStatusEvent());
    Collect(CollectableType::Gun, 80.f);  // 110: target reached, an item still on the ground
    EXPECT_TRUE(EventManager::DoFireGetLevelWinStatusEvent());
    EXPECT_EQ(cleared.Count, 0);
    EXPECT_FLOAT_EQ(EventManager::DoFireGetCurrentAttemptScoreEvent(), 110.f);
    EXPECT_FLOAT_EQ(EventManager::DoFireTargetScoreEvent(), 100.f);
    // Progress is score / target, here 110 / 100, and is not capped at 1.
    EXPECT_FLOAT_EQ(controller->GetAttemptProgress(), 1.1f);

    const std::size_t announced = hub.Events.size();
    Collect(CollectableType::Mine, 1.f);  // the last one: cleared, no growth handling for it
    EXPECT_EQ(cleared.Count, 1);
    EXPECT_EQ(hub.Events.size(), announced + 1);  // only its own "collected"
    // Mine is not among the kinds configured for level 0, yet it gets its own entry when
    // swallowed.
    EXPECT_EQ(controller->CollectedCounts()->GetValueOrDefault(CollectableType::Mine), 1);
}

// Two items of 5 points reach only 10 of 100, but with nothing left to collect the attempt counts
// as complete.
TEST_F(LevelControllerTest, ClearingTheGroundBelowTheTargetStillReportsAWin) {
    AddRows(1);  // target 100
    AddThresholds({{1.f, 2.f}});
    controller->LevelData = {LevelTemplate("L0", 2)};
    controller->LoadLevel();
    Collect(CollectableType::Gun, 5.f);
    const int growthBefore = controller->CurrentHoleLevel();
    Collect(CollectableType::Gun, 5.f);
    EXPECT_EQ(cleared.Count, 1);
    EXPECT_EQ(controller->CurrentHoleLevel(), growthBefore);
    EXPECT_TRUE(controller->DidCompleteLevelTarget());
    EXPECT_TRUE(log.Lines.size() > 0);
    bool logged = false;
    for (const auto& line : log.Lines)
        logged = logged || line.Text.find("LEVEL TARGET COMPLETED") != std::string::npos;
    EXPECT_TRUE(logged);
}

// The profile follows the score alone: at or above the target the level moves on, below it the
// attempt count of the level rises. Swallowing all three items for 30 of 200 points therefore sets
// the win flag but still records a failed attempt on level 1.
TEST_F(LevelControllerTest, TheBossFightStartRecordsTheOutcomeOnceInTheProfile) {
    struct Case {
        const char* Name;
        std::vector<float> Scores;  // of the items swallowed (3 on the ground, target 200)
        bool Revive;
        int LevelAfter;
        int AttemptsAfter;
        bool WinStatus;
    };
    const Case cases[] = {
        {"won", {150.f, 60.f}, false, 2, 0, true},
        {"lost", {50.f}, true, 1, 1, false},
        {"cleared below the target", {10.f, 10.f, 10.f}, false, 1, 1, true},
        {"exactly the target", {200.f}, false, 2, 0, true},
    };
    AddRows(2);
    controller->LevelData = {LevelTemplate("L0", 3), LevelTemplate("L1", 3)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears the level and attempt count left by the previous case, since each one expects to
        // start at level 1 with no attempts.
        Engine::Preferences::DeleteAll();
        Profile::SetLevel(1);
        controller->LoadLevel();
        for (float s : c.Scores)
            Collect(CollectableType::Gun, s);
        if (c.Revive)
            EventManager::DoFireReviveFromTimeUpEvent();
        // The case after "lost" expects false again, so a revive must not carry over into the next
        // attempt.
        EXPECT_EQ(controller->HasRevivedOnTimeUp(), c.Revive);

        EventManager::DoFireStartMonsterSequenceEvent();
        // The level's content is switched off for the fight, not destroyed; the instance can still
        // be reached.
        EXPECT_FALSE(controller->CurrentLevelInstance()->GetGameObject().ActiveSelf());
        EXPECT_EQ(Profile::Level(), c.LevelAfter);
        EXPECT_EQ(Profile::AttemptsCount_Get(1), c.AttemptsAfter);
        EXPECT_EQ(EventManager::DoFireGetLevelWinStatusEvent(), c.WinStatus);

        // A second start in the same attempt records nothing more.
        EventManager::DoFireStartMonsterSequenceEvent();
        // Recording twice would move a won attempt on to level 3 or count a lost one as two.
        EXPECT_EQ(Profile::Level(), c.LevelAfter);
        EXPECT_EQ(Profile::AttemptsCount_Get(1), c.AttemptsAfter);
        world.Step();
    }
}

// An inactive controller neither takes in events nor answers queries, which then yield null.
// Events missed meanwhile are not replayed: after reactivation the score is 30, not 60. Its rows
// and loaded level survive the pause.
TEST_F(LevelControllerTest, ItListensOnlyWhileActive) {
    AddRows(1);
    controller->LevelData = {LevelTemplate("L0", 3)};
    controller->LoadLevel();
    controller->GetGameObject().SetActive(false);
    Collect(CollectableType::Gun, 30.f);
    EventManager::DoFireAddLevelDataEvent(std::make_shared<GulpaLevelData>());
    EXPECT_FLOAT_EQ(controller->CurrentScore(), 0.f);
    EXPECT_EQ(controller->LevelRowCount(), 1u);
    EXPECT_EQ(EventManager::DoFireGetLevelDataEvent(0), nullptr);
    EXPECT_FALSE(EventManager::DoFireGetCollectedDataEvent());

    controller->GetGameObject().SetActive(true);
    Collect(CollectableType::Gun, 30.f);
    EXPECT_FLOAT_EQ(controller->CurrentScore(), 30.f);
    EXPECT_EQ(EventManager::DoFireGetLevelDataEvent(0), controller->CurrentLevelData());
}

// Each entry point is called with no level loaded. The missing row is reported, progress is 0
// although there is no target to divide by, and the fight's start leaves the profile level alone.
TEST_F(LevelControllerTest, WithoutRowsOrContentNothingBreaks) {
    controller->LoadLevel();  // no rows yet
    EXPECT_EQ(controller->CurrentLevelData(), nullptr);
    EXPECT_TRUE(log.HasProblem({"level row"}));
    Collect(CollectableType::Gun, 3.f);
    EventManager::DoFireStartMonsterSequenceEvent();
    EXPECT_FLOAT_EQ(controller->GetAttemptProgress(), 0.f);
    EXPECT_EQ(Profile::Level(), 0);
}

}  // namespace

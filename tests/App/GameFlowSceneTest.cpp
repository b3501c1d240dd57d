// One attempt through the real gameplay scene on the simulated clock: the first touch of each
// loaded level starts the clock, the time-out paths (revive offer, no second offer, target
// reached, the tutorial level that ignores its clock), the all-collected path, the hand-over to
// the boss fight after the configured delay in real time, restart, and the bot finishing the
// tutorial and going on to the next level.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "App/Autoplay.h"
#include "Engine/Input/Input.h"
#include "Engine/Loop/Application.h"
#include "Engine/Loop/World.h"
#include "Engine/Time/Time.h"
#include "Game/Configurations/Configs.h"
#include "Game/Data/Profile.h"
#include "Game/GameTestSupport.h"
#include "Game/Hole/Clock/Clock.h"
#include "Game/Hole/Clock/ClockController.h"
#include "Game/Hole/Flow/GulpaGameController.h"
#include "Game/Hole/Ground/HoleController.h"
#include "Game/Hole/Level/LevelController.h"
#include "Kit/Events/EventManager.h"
#include "Scenes/GameplayScene.h"
#include "UI/UiController.h"

using Gulpa::Profile;
using ZarnKit::Events::Action;
using ZarnKit::Events::EventManager;

namespace {

// Stands in for the time-out panel and takes no action of its own, so the attempt stays where the
// time-out left it until the test fires an event. The length of Shown doubles as the number of
// offers so far.
struct FakeTimeUp : Gulpa::ITimeUpPanel {
    std::vector<bool> Shown;  // the flag of every offer
    void Show(bool revived) override { Shown.push_back(revived); }
    void Hide() override {}
};

// Folds the numbers of the last reward into one string, so a test checks the whole panel with one
// comparison. %g keeps six significant digits: 60/110 reads as 0.545455.
struct FakeReward : Gulpa::IAttemptRewardPanel {
    std::string Shown;
    void Show(int coins, int extraCoins, int gems, float progress, Gulpa::UiController&) override {
        char text[96];
        std::snprintf(text, sizeof text, "coins %d extra %d gems %d progress %g", coins, extraCoins,
                      gems, progress);
        Shown = text;
    }
    void Hide() override {}
};

class GameFlowSceneTest : public ::testing::Test {
protected:
    GameFlowSceneTest() {
        GameTest::ResetGameDataState();
        Engine::Paths::SetDataDir(dataDir.Path());
        Engine::Application::SetTargetFrameRate(50);
        Engine::Input::Reset();
        Engine::Input::Install(world);
        // The events are static and outlive the fixture, so the destructor must remove the same
        // object and method pair; a handler left behind would be called on a destroyed test.
        EventManager::OnStartGame += Action<>(this, &GameFlowSceneTest::Started);
        EventManager::OnStartMonsterSequence += Action<>(this, &GameFlowSceneTest::HandedOver);
    }
    // Puts the process-wide state back (handlers, time scale, input, frame rate, game data),
    // because the next test in this process starts from it.
    ~GameFlowSceneTest() override {
        EventManager::OnStartGame -= Action<>(this, &GameFlowSceneTest::Started);
        EventManager::OnStartMonsterSequence -= Action<>(this, &GameFlowSceneTest::HandedOver);
        Engine::Time::SetTimeScale(1.f);
        Engine::Input::Reset();
        Engine::Application::SetTargetFrameRate(-1);
        GameTest::ResetGameDataState();
    }
    void Started() { ++starts; }
    void HandedOver() { ++handOvers; }

    // Loads the scene on the given level and waits for its start-up.
    void Load(int level) {
        // The scene takes no level argument, so the profile must hold the level before the load.
        Profile::SetLevel(level);
        world.LoadSceneNow(Gulpa::Scenes::RegisterGameplayScene());
        scene = Gulpa::Scenes::LastGameplayScene();
        while (!scene.Flow->HasStarted())
            world.Step();
        // Swapped in once start-up is over and before any touch, so what a test triggers later
        // reaches the fakes.
        scene.Ui->TimeUpUi = &timeUp;
        scene.Ui->AttemptRewardUi = &reward;
        // The flow asks for its own frame rate; tests step one physics step per frame.
        Engine::Application::SetTargetFrameRate(50);
        // Other waits lean on these two values: the 2 s delay lies between the 1.9 s and 2.1 s
        // checks of ExpectHandOverAfterTheDelay, and the 3 s of a revive fit into the 5 s the
        // revive test allows.
        Config().MonsterSequenceDelay = 2;
        Config().ExtraTimeToGiveOnRevive = 3;
    }
    static ZarnKit::Configurations::GulpaGameConfig& Config() {
        return *ZarnKit::Configurations::Configs::GulpaGameConfigs;
    }
    void Tap() {
        const Engine::Vector2 centre = Engine::Input::ScreenSize() * 0.5f;
        // Press and release go into separate frames, so the press is still held during one whole
        // step.
        Engine::Input::QueuePointerDown(0, centre);
        world.Step();
        Engine::Input::QueuePointerUp(0, centre);
        world.Step();
    }
    bool ClockRunning() const {
        // With no current clock yet this answers false instead of dereferencing null.
        return scene.Clock->CurrentClock() && scene.Clock->CurrentClock()->IsRunning();
    }
    bool JoystickShown() const { return scene.Joystick->GetGameObject().ActiveSelf(); }
    bool LevelCompleteShown() const {
        return scene.Ui->LevelCompleteUi->GetGameObject().ActiveSelf();
    }
    // Raises the collection event directly, so a test sets its score without steering the hole
    // over anything.
    void Score(float points) {
        EventManager::DoFireOnCollectableCollectedEvent(Gulpa::CollectableType::Gun, points);
    }
    // Runs until the clock calls time-out (at most the given seconds).
    void RunUntilTimeUp(double seconds) {
        // Three things end the wait early: one more offer, a hand-over, or the joystick
        // disappearing. The last is needed when the target is reached, since no offer is made
        // then. At 50 steps a second, 5.0 seconds allow at most 250 steps.
        const std::size_t offers = timeUp.Shown.size();
        const int before = handOvers;
        for (int i = 0; i < static_cast<int>(seconds * 50) && timeUp.Shown.size() == offers &&
                        handOvers == before && JoystickShown();
             ++i)
            world.Step();
    }
    // The hand-over comes after the configured delay in real time: not before it, even with the
    // game stopped, and once after it.
    void ExpectHandOverAfterTheDelay() {
        const int before = handOvers;
        // With the scale at zero, game time stands still, so a delay counted in game time would
        // never run out and the second check would fail.
        Engine::Time::SetTimeScale(0.f);
        world.RunFor(1.9);
        EXPECT_EQ(handOvers, before);
        world.RunFor(0.2);
        EXPECT_EQ(handOvers, before + 1);
        Engine::Time::SetTimeScale(1.f);
    }

    // Declared before the world so that it is destroyed after it; the folder exists for as long as
    // the world does.
    GameTest::TempFolder dataDir;
    GameTest::LogCapture log;
    Engine::World world;
    Gulpa::Scenes::GameplaySceneRefs scene;
    FakeTimeUp timeUp;
    FakeReward reward;
    int starts = 0;
    int handOvers = 0;
};

TEST_F(GameFlowSceneTest, FirstTouchOfEachLoadStartsTheClockOnce) {
    Load(1);
    EXPECT_FALSE(ClockRunning());
    Tap();
    // The second tap proves that only the first touch fires the start event.
    Tap();
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(ClockRunning());

    // After the boss fight and the claim, the next level waits for its own first touch.
    EventManager::DoFireStartMonsterSequenceEvent();
    world.Step();
    EXPECT_FALSE(JoystickShown());
    EventManager::DoFireGameCompletedEvent();
    world.Step();
    EXPECT_TRUE(JoystickShown());
    EXPECT_FALSE(ClockRunning());
    Tap();
    Tap();
    EXPECT_EQ(starts, 2);
    EXPECT_TRUE(ClockRunning());
}

TEST_F(GameFlowSceneTest, FirstTimeOutOffersTheReviveAndTheSecondHandsOverAfterTheDelay) {
    Load(1);
    Tap();
    // The 2 s on top are slack; the wait normally ends as soon as the panel is offered.
    RunUntilTimeUp(scene.Clock->TotalTimeForLevel() + 2.0);
    ASSERT_EQ(timeUp.Shown, std::vector<bool>{false});
    EXPECT_FALSE(JoystickShown());
    world.RunFor(10.0);  // nothing more until the player acts
    EXPECT_EQ(handOvers, 0);
    EXPECT_FALSE(LevelCompleteShown());

    EventManager::DoFireReviveFromTimeUpEvent();
    world.Step();
    EXPECT_TRUE(JoystickShown());
    EXPECT_TRUE(scene.Level->HasRevivedOnTimeUp());
    RunUntilTimeUp(5.0);  // the extra seconds of the revive
    // The panel is shown again, this time flagged as revived, and the hand-over then follows
    // without any action by the player.
    EXPECT_EQ(timeUp.Shown, (std::vector<bool>{false, true}));
    EXPECT_FALSE(JoystickShown());
    ExpectHandOverAfterTheDelay();
}

TEST_F(GameFlowSceneTest, TimeOutWithTheTargetReachedShowsLevelCompleteWithoutAnOffer) {
    Load(1);
    Tap();
    // Far above the level's target of 110, so the time-out finds the attempt already won.
    Score(1000.f);
    ASSERT_TRUE(scene.Level->DidCompleteLevelTarget());
    RunUntilTimeUp(scene.Clock->TotalTimeForLevel() + 2.0);
    EXPECT_TRUE(timeUp.Shown.empty());
    EXPECT_TRUE(LevelCompleteShown());
    EXPECT_FALSE(JoystickShown());
    ExpectHandOverAfterTheDelay();
}

TEST_F(GameFlowSceneTest, TutorialIgnoresItsClockAndEndsWhenTheGroundIsCleared) {
    Load(0);
    Tap();
    // Runs 5 s past the clock, longer than the 2 s delay, so a hand-over wrongly scheduled at
    // time-out would show up here.
    world.RunFor(scene.Clock->TotalTimeForLevel() + 5.0);
    EXPECT_TRUE(timeUp.Shown.empty());
    EXPECT_EQ(handOvers, 0);
    EXPECT_TRUE(JoystickShown());

    // Called directly in place of clearing the ground by play. No step follows before the checks,
    // so the joystick, clock and panel must change within the call itself.
    scene.Flow->OnCollectablesCleared();
    EXPECT_FALSE(JoystickShown());
    EXPECT_FALSE(ClockRunning());
    EXPECT_EQ(scene.Clock->RemainingTime(), 0.f);
    EXPECT_TRUE(LevelCompleteShown());
    ExpectHandOverAfterTheDelay();
}

TEST_F(GameFlowSceneTest, RestartLoadsTheSameLevelAfreshAndKeepsAPendingHandOver) {
    Load(1);
    Tap();
    Score(30.f);
    world.RunFor(5.0);
    // Taken after the attempt has begun, so the later comparison shows that a restart does not
    // count as another attempt.
    const int attempts = Profile::AttemptsCount_Get(1);
    scene.Flow->OnCollectablesCleared();  // a hand-over is now pending
    EventManager::DoFireResetartLevelEvent();
    world.Step();
    EXPECT_EQ(Profile::Level(), 1);
    EXPECT_EQ(scene.Level->CurrentScore(), 0.f);
    EXPECT_EQ(scene.Ui->CurrentScore(), 0.f);
    EXPECT_FALSE(ClockRunning());
    EXPECT_EQ(scene.Clock->RemainingTime(), scene.Clock->TotalTimeForLevel());
    EXPECT_EQ(Profile::AttemptsCount_Get(1), attempts);
    EXPECT_FALSE(LevelCompleteShown());
    Tap();
    EXPECT_EQ(starts, 2);
    EXPECT_TRUE(ClockRunning());
    world.RunFor(2.5);
    EXPECT_EQ(handOvers, 1);  // a restart does not cancel the hand-over
}

TEST_F(GameFlowSceneTest, RewardPaysExtraCoinsInProportionUpToTheirMaximumAndGemsOnAWin) {
    // Worked example: 60 of 110 points earn 60/110 * 10 = 5.4545 extra coins; the panel shows 5
    // while the event carries the fraction. At 220 points the extra stops at 10, but progress
    // still reads 2.
    struct Case {
        float Score;
        const char* Panel;
        float Extra;  // announced untruncated
    };
    // Level 1: target 110, base reward 10, extra reward 10.
    const Case cases[] = {
        {0.f, "coins 10 extra 0 gems 0 progress 0", 0.f},
        {60.f, "coins 10 extra 5 gems 0 progress 0.545455", 60.f / 110.f * 10.f},
        {220.f, "coins 10 extra 10 gems 2 progress 2", 10.f},
    };
    Load(1);
    // Starts at -1, which no case expects, so an announced 0 proves that the event fired.
    float announced = -1.f, target = -1.f;
    auto record = [&](float e, float t) {
        announced = e;
        target = t;
    };
    // The event takes an object and a member function, so this wraps the lambda in one.
    struct Listener {
        std::function<void(float, float)> F;
        void On(float e, float t) { F(e, t); }
    } listener{record};
    EventManager::OnGiveAttemptRewardEvent +=
        ZarnKit::Events::AttemptRewradAttempt(&listener, &Listener::On);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Score);
        // Each case restarts the level to clear the score; otherwise the points of the cases would
        // add up.
        EventManager::DoFireResetartLevelEvent();
        world.Step();
        if (c.Score > 0.f)
            Score(c.Score);
        EventManager::DoFireCompletedMonsterSequenceEvent();
        EXPECT_EQ(reward.Shown, c.Panel);
        EXPECT_FLOAT_EQ(announced, c.Extra);
        EXPECT_FLOAT_EQ(target, 110.f);
    }
    // Must come off before the local listener goes out of scope, as the event lives on.
    EventManager::OnGiveAttemptRewardEvent -=
        ZarnKit::Events::AttemptRewradAttempt(&listener, &Listener::On);
}

TEST_F(GameFlowSceneTest, BotClearsTheTutorialAndPlaysTheNextLevel) {
    Gulpa::App::AutoplayOptions options;
    // The second attempt is there to show that winning the tutorial moves on to level 1.
    options.Attempts = 2;
    options.MaxAttemptSeconds = 120.0;
    const auto results = Gulpa::App::RunAutoplay(options);
    ASSERT_EQ(results.size(), 2u);
    int swallowed = 0;
    for (const auto& [kind, count] : results[0].Swallowed)
        swallowed += count;
    EXPECT_EQ(results[0].Level, 0);
    EXPECT_EQ(swallowed, 40) << Gulpa::App::ToJson(results[0]);
    // Well below the 120 s limit, so the attempt ended by clearing the ground and not by running
    // out of time.
    EXPECT_LT(results[0].GameSeconds, 60.0);
    EXPECT_EQ(results[1].Level, 1);
    EXPECT_GT(results[1].Score, 0.f) << Gulpa::App::ToJson(results[1]);
}

}  // namespace

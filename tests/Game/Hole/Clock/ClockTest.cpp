/*
 * Drives a clock controller and its view through hub events on simulated time, then checks the
 * shown text, the bar, the remaining seconds and the number of time-outs. The fixture answers the
 * request for level data, so a test chooses its level length by setting totalTime before
 * Initialize. After that it fires the start event, runs frames and reads the result. The bar's
 * colour table is the exception: it calls the view directly, without a running countdown.
 */
#include <gtest/gtest.h>

#include "Engine/Animation/Animator.h"
#include "Engine/UI/Graphic.h"
#include "Game/Data/Profile.h"
#include "Game/Hole/Clock/ClockController.h"
#include "Game/Hole/Clock/ClockView.h"
#include "Game/Hole/HoleTestSupport.h"

using Gulpa::ClockController;
using Gulpa::ClockView;
using Gulpa::Profile;
using ZarnKit::Events::EventManager;

namespace {

struct TimeOuts : Gulpa::IClockTimeOutHandler {
    // Holds one entry per time-out, equal to its own index rather than to a frame number; the
    // tests read only how many there are.
    std::vector<int> Frames;
    Engine::World* World = nullptr;
    void ClockTimeOut() override { Frames.push_back(static_cast<int>(Frames.size())); }
};

// A clock controller with its view (text, bar, animator) and a level row of totalTime seconds
// answered on the hub.
class ClockTest : public HoleTest::HoleWorldTest {
protected:
    ClockTest() {
        Engine::GameObject* viewGo = Engine::GameObject::Create("ClockView");
        view = viewGo->AddComponent<ClockView>();
        view->_clockTime = viewGo->AddComponent<Engine::Text>();
        view->_remainingTimeBarFill = viewGo->AddComponent<Engine::Image>();
        view->ClockAC = viewGo->AddComponent<Engine::Animator>();
        view->_viewContainer = &viewGo->GetTransform();
        controller = Engine::GameObject::Create("Clock")->AddComponent<ClockController>();
        controller->_clockView = view;
        // The hub is static and outlives the fixture, so the destructor must remove this handler;
        // a later request would otherwise call into a destroyed object.
        EventManager::OnGetLevelData += ZarnKit::Events::GetLevelDataEvent(this, &ClockTest::Row);
    }
    ~ClockTest() override {
        EventManager::OnGetLevelData -= ZarnKit::Events::GetLevelDataEvent(this, &ClockTest::Row);
    }
    // Builds a new row from the current totalTime on each request, so a length set before
    // Initialize is the one the clock gets.
    Gulpa::GulpaLevelDataRef Row(int /*level*/) {
        return std::make_shared<Gulpa::GulpaLevelData>(Gulpa::GulpaLevelData{0, totalTime, 100.f});
    }
    std::string Shown() const { return view->_clockTime->GetText(); }
    Engine::Color BarColour() const { return view->_remainingTimeBarFill->GetColor(); }
    // Runs whole seconds; the countdown's ticks fall on the first frame of each second.
    void Seconds(int seconds) { RunFrames(50 * seconds); }

    float totalTime = 60.f;
    ClockView* view = nullptr;
    ClockController* controller = nullptr;
    TimeOuts timeOuts;
};

TEST_F(ClockTest, TheTimeIsFormattedAsMinutesAndSeconds) {
    const std::pair<int, const char*> cases[] = {{90, "1:30"}, {59, "0:59"}, {600, "10:00"},
                                                 {0, "0:00"},  {75, "1:15"}, {61, "1:01"}};
    // Minutes are not padded but seconds are: 61 is one minute and one second, giving "1:01",
    // while 600 gives "10:00".
    for (const auto& [value, text] : cases)
        EXPECT_EQ(ClockController::ConvertToTimeFormat(value), text) << value;
}

TEST_F(ClockTest, TheClockRunsFromTheFirstTouchToTheTimeOut) {
    // The bought time has to be stored before Initialize, which adds it to the level's own: 60 +
    // 15 = 75, shown as 1:15.
    Profile::AppliedBoosterReward_Set(Gulpa::BoosterType::Timer, 15.f);
    controller->Initialize(&timeOuts);
    EXPECT_EQ(Shown(), "1:15");
    EXPECT_FLOAT_EQ(controller->TotalTimeForLevel(), 75.f);
    Seconds(5);  // nothing runs before the first touch
    EXPECT_EQ(Shown(), "1:15");
    EXPECT_FLOAT_EQ(EventManager::DoFireGetRemainingLevelTimerEvent(), 75.f);

    EventManager::DoFireStartGameEvent();
    EXPECT_EQ(Shown(), "1:15");
    // With this one extra frame, each later block of 50 frames takes in exactly one tick, late in
    // the block, so the text read after it is already up to date.
    world.Step();
    Seconds(1);
    EXPECT_EQ(Shown(), "1:14");
    // One second has gone already, so 73 more leave 75 - 74 = 1 and the handler must still be
    // silent.
    Seconds(73);
    EXPECT_EQ(Shown(), "0:01");
    EXPECT_TRUE(timeOuts.Frames.empty());
    Seconds(1);  // 75 s after the touch
    EXPECT_EQ(Shown(), "0:00");
    EXPECT_EQ(timeOuts.Frames.size(), 1u);
    EXPECT_TRUE(controller->CurrentClock()->IsWarningActive());
    // Running on past zero shows that the time-out is reported once and not again on each further
    // second.
    Seconds(3);
    EXPECT_EQ(timeOuts.Frames.size(), 1u);
}

TEST_F(ClockTest, ExtraTimeFromBoostersAndTheRevive) {
    Config().ExtraTimeToGiveOnRevive = 15;
    totalTime = 20.f;
    controller->Initialize(&timeOuts);
    EventManager::DoFireStartGameEvent();
    world.Step();
    Seconds(5);  // 15 left
    EXPECT_EQ(Shown(), "0:15");

    // A booster during play adds at once and does not restart the second under way.
    RunFrames(25);
    EventManager::DoFireApplyTimeBoosterEvent(10);
    EXPECT_EQ(Shown(), "0:25");
    // These 25 frames complete the second that was half over when the booster came, so 25 drops to
    // 24; a restarted second would still show 0:25.
    RunFrames(25);
    EXPECT_EQ(Shown(), "0:24");
    EventManager::DoFireApplyTempTimeBoosterEvent(5);
    EXPECT_EQ(Shown(), "0:29");
    RunFrames(50);
    EXPECT_FLOAT_EQ(view->_remainingTimeBarFill->FillAmount(), 1.f);  // 28 of 20, shown full

    Seconds(28);
    ASSERT_EQ(timeOuts.Frames.size(), 1u);
    // The revive needs no new start event: it puts the configured 15 seconds on the clock and sets
    // it running, so a second time-out follows 15 seconds later.
    EventManager::DoFireReviveFromTimeUpEvent();
    EXPECT_EQ(Shown(), "0:15");
    Seconds(14);
    EXPECT_EQ(timeOuts.Frames.size(), 1u);
    Seconds(1);
    EXPECT_EQ(timeOuts.Frames.size(), 2u);
}

TEST_F(ClockTest, AClockStartedWithNoTimeLeftTimesOutAtOnce) {
    totalTime = 0.f;
    controller->Initialize(&timeOuts);
    EventManager::DoFireStartGameEvent();
    // No frame has run since the start event, so the handler was called from within the event
    // itself.
    EXPECT_EQ(timeOuts.Frames.size(), 1u);
    EXPECT_FALSE(controller->CurrentClock()->IsRunning());
}

TEST_F(ClockTest, PauseKeepsTheTimeResetClearsItAndTheBossFightHidesTheView) {
    controller->Initialize(&timeOuts);
    EventManager::DoFireStartGameEvent();
    world.Step();
    Seconds(10);
    controller->PauseClock();
    Seconds(5);
    // 60 - 10 = 50, and the five seconds spent paused take nothing off.
    EXPECT_FLOAT_EQ(controller->RemainingTime(), 50.f);
    controller->ResetTimers();
    EXPECT_FLOAT_EQ(controller->RemainingTime(), 0.f);
    // Zero reached through a reset is not a time-out, so the handler must stay silent here.
    Seconds(2);
    EXPECT_TRUE(timeOuts.Frames.empty());

    EventManager::DoFireStartMonsterSequenceEvent();
    EXPECT_FALSE(view->GetGameObject().ActiveSelf());
    controller->Initialize(&timeOuts);  // the next attempt shows it again
    EXPECT_TRUE(view->GetGameObject().ActiveSelf());
    EXPECT_EQ(EventManager::DoFireGetClockViewEvent().ClockView.Get(), view);
}

TEST_F(ClockTest, TheBarTurnsYellowAtHalfAndRedBelowAQuarter) {
    const Engine::Color green = view->DefaultColor;
    const Engine::Color yellow = view->YellowWarningColor;
    const Engine::Color red = view->RedWarningColor;
    struct Case {
        int Remaining;
        Engine::Color Colour;
        const char* Trigger;
    };
    // Of 60 seconds, half is 30 and already yellow, while exactly a quarter, 15, takes the default
    // look again; red begins at 14. A null trigger means that no trigger is checked for that row.
    const Case cases[] = {{60, green, "Idle"},   {31, green, "Idle"}, {30, yellow, nullptr},
                          {16, yellow, nullptr}, {15, green, "Idle"}, {14, red, "Warning"},
                          {1, red, "Warning"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Remaining);
        view->Initialize();
        // Cleared after Initialize, so that an Idle trigger found below can only come from
        // UpdateTimeBar.
        view->ClockAC->ResetTrigger("Idle");
        view->_viewContainer->SetLocalScale({1.f, 1.f, 1.f});
        view->UpdateTimeBar(c.Remaining, 60, 5);
        RunFrames(55);  // past the 1 s tweens
        EXPECT_EQ(BarColour(), c.Colour);
        EXPECT_NEAR(view->_remainingTimeBarFill->FillAmount(), c.Remaining / 60.f, 1e-5f);
        if (c.Trigger) {
            EXPECT_TRUE(view->ClockAC->IsTriggerSet(c.Trigger));
        }
        if (c.Trigger && std::string(c.Trigger) == "Idle") {
            EXPECT_FLOAT_EQ(view->_viewContainer->LocalScale().x, view->DefaultScale);
        }
        // The animator is shared by all rows, so a Warning left set here would let the next red
        // row pass without setting its own.
        view->ClockAC->ResetTrigger("Warning");
    }
}

TEST_F(ClockTest, TheDefaultLookHoldsOnTheQuarterTickWhileTheClockRuns) {
    controller->Initialize(&timeOuts);
    EventManager::DoFireStartGameEvent();
    world.Step();
    Seconds(44);  // ticks 59 .. 16 were yellow below the half
    EXPECT_EQ(Shown(), "0:16");
    Seconds(1);
    EXPECT_EQ(Shown(), "0:15");
    // 45 frames stop short of the next tick, at 14, which would start the turn to red.
    RunFrames(45);  // a yellow tween from the tick before must not creep back in
    EXPECT_EQ(BarColour(), view->DefaultColor);
    Seconds(1);
    RunFrames(45);  // most of the way to red
    EXPECT_GT(BarColour().r, 0.99f);
    EXPECT_LT(BarColour().g, 0.05f);
}

TEST_F(ClockTest, DeactivatingTheControllerStopsTheCountdownUntilTheNextStart) {
    controller->Initialize(&timeOuts);
    EventManager::DoFireStartGameEvent();
    world.Step();
    controller->GetGameObject().SetActive(false);
    EXPECT_FALSE(controller->CurrentClock()->IsRunning());
    EventManager::DoFireStartGameEvent();  // not listening
    // Longer than the whole 60 second level, so a countdown still running unseen would have timed
    // out by now.
    Seconds(70);
    EXPECT_TRUE(timeOuts.Frames.empty());
    controller->GetGameObject().SetActive(true);
    // Activating the controller makes it listen again, and the start event alone sets the clock
    // going, without another Initialize.
    EventManager::DoFireStartGameEvent();
    EXPECT_TRUE(controller->CurrentClock()->IsRunning());
}

}  // namespace

/*
 * Checks when coroutine routines and delayed calls by name run, and what ends them, by stepping a
 * test world in frames of 0.02 s. A Runner component supplies the routines, and each step they
 * reach appends a mark with the current frame and game time. The fixture creates one object with
 * one Runner and steps the world once, so that tests begin after Start. A test then starts a
 * routine or a delayed call, advances the world by frames or seconds, and compares the marks or a
 * call counter with the expected frame arithmetic.
 */
#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Log/Debug.h"
#include "Engine/Time/Time.h"
#include "Engine/WorldFixture.h"

using namespace Engine;

namespace {

// A component whose routines record the frame and game time at which each step resumed.
class Runner : public Component {
public:
    struct Mark {
        std::string What;
        std::uint64_t Frame;
        double GameTime;
    };
    std::vector<Mark> Marks;
    // Read by the WaitUntil condition in the condition test and by Update.
    bool Flag = false;

    void Note(std::string what) {
        Marks.push_back({std::move(what), Time::FrameCount(), Time::GameTime()});
    }

    // Both parameters are taken by value, so they live in the coroutine frame and are still valid
    // when the routine resumes after the caller's temporaries are gone.
    Routine Wait(WaitAwaiter wait, std::string label) {
        Note("start");
        co_await std::move(wait);
        Note(label);
    }
    Routine Child() {
        Note("child-start");
        co_await WaitForNextFrame();
        Note("child-end");
    }
    Routine Parent() {
        co_await Child();
        Note("parent-after-child");
    }
    Routine Forever() {
        while (true) {
            co_await WaitForNextFrame();
            Note("tick");
        }
    }
    // The stop comes while this routine is itself running. The call returns normally and the body
    // runs on to its next co_await, from which it must not be resumed.
    Routine StopsItself() {
        Note("before");
        StopAllRoutines();
        co_await WaitForNextFrame();
        Note("after");
    }
    // Waits a frame before throwing, so the exception arises while the world steps the routine and
    // not inside the StartRoutine call.
    Routine Throws() {
        co_await WaitForNextFrame();
        throw std::runtime_error("boom");
    }

protected:
    // Adds a mark only if Flag is set before a routine has recorded anything. The condition test
    // sets Flag after "start" is in Marks, so its count of marks comes from the routine alone.
    void Update() override {
        if (Flag && Marks.empty())
            Note("never");
    }
};

class RoutineTest : public EngineTest::WorldTest {
protected:
    RoutineTest() {
        object = GameObject::Create("runner");
        runner = object->AddComponent<Runner>();
        world.Step();  // Start has run; frame 1 at 0.02 s
    }
    GameObject* object;
    Runner* runner;
};

TEST_F(RoutineTest, RunsSynchronouslyUntilItsFirstWait) {
    runner->StartRoutine(runner->Wait(WaitForNextFrame(), "resumed"));
    ASSERT_EQ(runner->Marks.size(), 1u);
    EXPECT_EQ(runner->Marks[0].What, "start");
    world.Step();
    ASSERT_EQ(runner->Marks.size(), 2u);
    EXPECT_EQ(runner->Marks[1].Frame, runner->Marks[0].Frame + 1);
}

// Each wait kind: the frame (relative to the start frame) on which it resumes at 50 fps.
struct WaitCase {
    const char* Name;
    // A factory rather than a stored awaiter, because Wait consumes the awaiter by moving from it.
    WaitAwaiter (*Make)(Runner&);
    int FramesLater;  // -1: never within the observed frames
};

// At 0.02 s per frame, 0.1 s is 5 frames. A wait of 0 s or a condition that already holds still
// costs one frame, while the end-of-frame wait resumes within the starting frame, hence 0.
const WaitCase kWaitCases[] = {
    {"next frame", [](Runner&) { return WaitForNextFrame(); }, 1},
    {"end of frame", [](Runner&) { return WaitForEndOfFrame(); }, 0},
    {"0.1 s game time", [](Runner&) { return WaitForSeconds(0.1); }, 5},
    {"0 s game time", [](Runner&) { return WaitForSeconds(0.0); }, 1},
    {"0.1 s real time", [](Runner&) { return WaitForSecondsRealtime(0.1); }, 5},
    {"condition already true", [](Runner&) { return WaitUntil([] { return true; }); }, 1},
};

TEST_F(RoutineTest, EachWaitKindResumesOnItsFrame) {
    for (const WaitCase& c : kWaitCases) {
        SCOPED_TRACE(c.Name);
        // Marks are cleared so that entry 0 is this case's "start" and entry 1 its resumption.
        runner->Marks.clear();
        // Started inside a frame (from a delayed call), as game code does.
        runner->Invoke("go", 0.f,
                       [&] { runner->StartRoutine(runner->Wait(c.Make(*runner), "resumed")); });
        world.Step();
        const std::uint64_t startFrame = runner->Marks.at(0).Frame;
        // Eight frames outlast the longest wait in the table, which takes 5, so a late resumption
        // shows up as a wrong frame difference.
        world.RunFrames(8);
        ASSERT_EQ(runner->Marks.size(), 2u);
        EXPECT_EQ(runner->Marks[1].Frame - startFrame, static_cast<std::uint64_t>(c.FramesLater));
    }
}

TEST_F(RoutineTest, ConditionIsCheckedEveryFrameAfterUpdate) {
    runner->StartRoutine(runner->Wait(WaitUntil([this] { return runner->Flag; }), "resumed"));
    world.RunFrames(3);
    EXPECT_EQ(runner->Marks.size(), 1u);
    // Set between frames: the very next step must see it and resume the routine, with no extra
    // frame of delay.
    runner->Flag = true;
    world.Step();
    EXPECT_EQ(runner->Marks.size(), 2u);
}

TEST_F(RoutineTest, GameTimeWaitNeverEndsAtTimeScaleZeroButRealTimeWaitDoes) {
    Time::SetTimeScale(0.f);
    world.Step();  // takes effect from this frame
    // Both routines run up to their wait at once, which gives the two "start" labels. In the
    // second that follows, real time passes 0.05 s but game time stands still.
    runner->StartRoutine(runner->Wait(WaitForSeconds(0.05), "game"));
    runner->StartRoutine(runner->Wait(WaitForSecondsRealtime(0.05), "real"));
    world.RunFor(1.0);
    std::vector<std::string> labels;
    for (auto& m : runner->Marks)
        labels.push_back(m.What);
    EXPECT_EQ(labels, (std::vector<std::string>{"start", "start", "real"}));
    Time::SetTimeScale(1.f);
    // Back at full scale, 0.05 s of game time needs 3 frames (0.06 s), so 4 leave one to spare.
    world.RunFrames(4);
    EXPECT_EQ(runner->Marks.back().What, "game");
}

TEST_F(RoutineTest, SlowTimeScaleStretchesGameTimeWaits) {
    Time::SetTimeScale(0.5f);
    world.Step();
    runner->StartRoutine(runner->Wait(WaitForSeconds(0.1), "resumed"));
    const std::uint64_t start = runner->Marks[0].Frame;
    // At half scale a frame adds 0.01 s of game time, so 0.1 s takes 10 frames. Running 12 would
    // also expose a resumption that comes one or two frames late.
    world.RunFrames(12);
    ASSERT_EQ(runner->Marks.size(), 2u);
    EXPECT_EQ(runner->Marks[1].Frame - start, 10u);
}

TEST_F(RoutineTest, TimeScaleChangeTakesEffectFromTheNextFrame) {
    Time::SetTimeScale(0.f);
    // The getter reports the new scale at once, although the clock does not use it until the next
    // frame.
    EXPECT_EQ(Time::TimeScale(), 0.f);
    const double before = Time::GameTime();
    world.Step();
    EXPECT_DOUBLE_EQ(Time::GameTime(), before);  // the new frame already runs at scale 0
    Time::SetTimeScale(0.0001f);
    world.Step();
    // Even a tiny scale must move the clock: 0.02 * 0.0001 is 0.000002 s, well above the
    // tolerance. The unscaled delta stays at the full 0.02 s.
    EXPECT_NEAR(Time::GameTime() - before, 0.02 * 0.0001, 1e-9);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 0.02, 1e-9);
}

TEST_F(RoutineTest, AwaitedChildRunsInsideItsParent) {
    runner->StartRoutine(runner->Parent());
    world.RunFrames(2);
    std::vector<std::string> labels;
    for (auto& m : runner->Marks)
        labels.push_back(m.What);
    EXPECT_EQ(labels, (std::vector<std::string>{"child-start", "child-end", "parent-after-child"}));
    // Returning from the child costs no frame: the parent goes on in the same frame in which the
    // child ended.
    EXPECT_EQ(runner->Marks[1].Frame, runner->Marks[2].Frame);
}

TEST_F(RoutineTest, StopRoutineAndStopAll) {
    RoutineHandle a = runner->StartRoutine(runner->Forever());
    runner->StartRoutine(runner->Forever());
    world.Step();
    // Two running routines add one tick each per frame. With one stopped, the next step brings the
    // count from 2 to 3, which shows that the handle stopped just its own routine.
    EXPECT_EQ(runner->Marks.size(), 2u);
    runner->StopRoutine(a);
    world.Step();
    EXPECT_EQ(runner->Marks.size(), 3u);
    runner->StopAllRoutines();
    world.RunFrames(3);
    EXPECT_EQ(runner->Marks.size(), 3u);
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutineMayStopItself) {
    runner->StartRoutine(runner->StopsItself());
    world.RunFrames(2);
    ASSERT_EQ(runner->Marks.size(), 1u);
    EXPECT_EQ(runner->Marks[0].What, "before");
}

TEST_F(RoutineTest, DeactivationStopsRoutinesForGoodButDisablingDoesNot) {
    runner->StartRoutine(runner->Forever());
    runner->SetEnabled(false);
    world.Step();
    EXPECT_EQ(runner->Marks.size(), 1u);  // a disabled component's routine goes on
    runner->SetEnabled(true);
    // Switching the object off and on again with no frame between is enough to end the routine.
    object->SetActive(false);
    object->SetActive(true);
    world.RunFrames(3);
    EXPECT_EQ(runner->Marks.size(), 1u);  // not resumed on reactivation
}

TEST_F(RoutineTest, CannotStartOnInactiveObject) {
    object->SetActive(false);
    // A refused start returns a handle that tests as false, and nothing is left registered with
    // the world.
    EXPECT_FALSE(runner->StartRoutine(runner->Forever()));
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, FailingRoutineEndsAndIsLogged) {
    std::vector<std::string> errors;
    Debug::SetSink([&](LogLevel level, std::string_view m) {
        if (level == LogLevel::Error)
            errors.emplace_back(m);
    });
    runner->StartRoutine(runner->Throws());
    world.RunFrames(2);
    // Done before the assertions, because a failed ASSERT returns from the test at once and the
    // sink refers to the local vector.
    Debug::Reset();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, DestroyingOwnerEndsRoutinesAndFreesFrames) {
    runner->StartRoutine(runner->Forever());
    // The routine is suspended in an endless loop, so the destruction of its owner is what has to
    // end it.
    Destroy(object);
    world.RunFrames(2);
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

// ---- delayed calls by name ----

TEST_F(RoutineTest, InvokeFiresOnceAfterItsDelayInGameTime) {
    int calls = 0;
    runner->Invoke("Ping", 0.1f, [&] { ++calls; });
    EXPECT_TRUE(runner->IsInvoking("Ping"));
    // Four frames are 0.08 s, short of the 0.1 s delay. Three more reach 0.14 s, past it, and the
    // count of 1 shows that the call does not repeat.
    world.RunFrames(4);
    EXPECT_EQ(calls, 0);
    world.RunFrames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(runner->IsInvoking("Ping"));
}

TEST_F(RoutineTest, InvokeRepeatingAndCancelByName) {
    int ping = 0, pong = 0;
    runner->InvokeRepeating("Ping", 0.f, 0.1f, [&] { ++ping; });
    runner->InvokeRepeating("Pong", 0.f, 0.1f, [&] { ++pong; });
    world.RunFor(0.45);
    EXPECT_EQ(ping, 5);  // at 0, 0.1, 0.2, 0.3, 0.4
    runner->CancelInvoke("Ping");
    // The clock goes on to about 0.65 s, so Pong gains the calls at 0.5 and 0.6 and reaches 7,
    // while the cancelled Ping stays at 5.
    world.RunFor(0.2);
    EXPECT_EQ(ping, 5);
    EXPECT_EQ(pong, 7);
}

TEST_F(RoutineTest, RepeatingCallNeverFiresAtTimeScaleZero) {
    int calls = 0;
    Time::SetTimeScale(0.f);
    world.Step();
    // The first delay is zero, yet even that call must wait until game time moves.
    runner->InvokeRepeating("Ping", 0.f, 0.1f, [&] { ++calls; });
    world.RunFor(1.0);
    EXPECT_EQ(calls, 0);
}

TEST_F(RoutineTest, InvokeSurvivesDeactivationButNotDestruction) {
    int calls = 0;
    runner->Invoke("Ping", 0.05f, [&] { ++calls; });
    object->SetActive(false);
    // Four frames (0.08 s) pass the 0.05 s delay while the object is inactive, and the call still
    // fires, unlike a routine, which deactivation ends.
    world.RunFrames(4);
    EXPECT_EQ(calls, 1);
    runner->Invoke("Ping", 0.05f, [&] { ++calls; });
    Destroy(object);
    // Five frames would be long enough for the second call, so an unchanged count means that
    // destroying the object dropped it.
    world.RunFrames(5);
    EXPECT_EQ(calls, 1);
}

}  // namespace

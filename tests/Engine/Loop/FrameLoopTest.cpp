/*
 * Pins down the frame loop: the order of stages, the number of fixed steps, the cap on game time,
 * the main-thread queue, application events and the order of component calls. Recording components
 * and stage hooks append to the file-wide lists stages and calls, which a test clears after a
 * warm-up frame and then compares with an exact sequence. The lists outlive a test, so entries
 * left by one would show up in the next that uses the same list. A plain Step is a frame of 0.02
 * s.
 */
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Routines/Routine.h"
#include "Engine/Time/Time.h"
#include "Engine/WorldFixture.h"

using namespace Engine;

namespace {

std::vector<std::string> stages;

class StageRecorder : public Component {
protected:
    void Start() override { StartRoutine(Loop()); }
    void FixedUpdate() override { stages.push_back("fixed"); }
    void Update() override { stages.push_back("update"); }
    void LateUpdate() override { stages.push_back("late"); }

private:
    // Alternates between two resume points, so each full frame records one "routine" after update
    // and one "end-of-frame" after render.
    Routine Loop() {
        while (true) {
            co_await WaitForNextFrame();
            stages.push_back("routine");
            co_await WaitForEndOfFrame();
            stages.push_back("end-of-frame");
        }
    }
};

using FrameLoopTest = EngineTest::WorldTest;

TEST_F(FrameLoopTest, StagesRunInOrder) {
    GameObject::Create("r")->AddComponent<StageRecorder>();
    world.SetPhysicsStep([](float) { stages.push_back("physics"); });
    world.SetRenderStage([] { stages.push_back("render"); });
    world.Step();
    // The first frame also runs Start and brings the routine into its cycle, so only the frames
    // after it are compared.
    stages.clear();
    world.Step();  // 0.02 s: exactly one fixed step
    // Posted between two frames, yet it comes last in the next one: the queue is drained after the
    // end-of-frame routines.
    world.MainThread().Post([] { stages.push_back("main-thread"); });
    world.Step();
    EXPECT_EQ(stages,
              (std::vector<std::string>{"fixed", "physics", "update", "routine", "late", "render",
                                        "end-of-frame", "fixed", "physics", "update", "routine",
                                        "late", "render", "end-of-frame", "main-thread"}));
    stages.clear();
}

TEST_F(FrameLoopTest, FixedStepsFollowGameTime) {
    int steps = 0;
    world.SetPhysicsStep([&](float dt) {
        EXPECT_FLOAT_EQ(dt, 0.02f);
        ++steps;
    });
    world.Step(0.1);  // one long frame: five steps
    EXPECT_EQ(steps, 5);
    Time::SetTimeScale(0.5f);
    // At half speed 0.08 s of real time is 0.04 s of game time: two more steps, from 5 to 7.
    world.Step(0.08);
    EXPECT_EQ(steps, 7);
    Time::SetTimeScale(0.f);
    world.RunFor(1.0);
    EXPECT_EQ(steps, 7);  // no fixed steps while time stands still
}

TEST_F(FrameLoopTest, LongFrameIsCappedInGameTimeNotInRealTime) {
    world.Step(2.0);
    // A frame adds at most a third of a second to game time, so 2 s count as 0.333 s, while the
    // unscaled delta keeps the full length.
    EXPECT_NEAR(Time::DeltaTime(), 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 2.0, 1e-6);
}

TEST_F(FrameLoopTest, MainThreadQueueTakesWorkFromOtherThreads) {
    std::vector<int> done;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([queue = world.SharedMainThread(), t] {
            for (int i = 0; i < 100; ++i)
                queue->Post([t] { (void)t; });
        });
    for (auto& th : threads)
        th.join();
    // The threads are joined and no frame has run since, so all 4 * 100 posts are still waiting.
    EXPECT_EQ(world.MainThread().Pending(), 400u);
    // Runs in the same drain as the 400 jobs ahead of it. Work posted during a drain is left for
    // the next frame, so a job that posts itself again cannot keep a frame from ending.
    world.MainThread().Post([&] {
        done.push_back(1);
        world.MainThread().Post([&] { done.push_back(2); });  // waits for the next drain
    });
    world.Step();
    EXPECT_EQ(done, std::vector<int>{1});
    world.Step();
    EXPECT_EQ(done, (std::vector<int>{1, 2}));
}

TEST_F(FrameLoopTest, SimulatedWallClockMovesWithRealTime) {
    const WallTime start = world.GetClock().WallNow();
    world.RunFor(90.0);
    EXPECT_NEAR(std::chrono::duration<double>(world.GetClock().WallNow() - start).count(), 90.0,
                0.05);
}

TEST_F(FrameLoopTest, ApplicationEventsReachActiveComponents) {
    struct Listener : Component {
        std::vector<std::string> Got;
        void OnApplicationPause(bool p) override { Got.push_back(p ? "pause" : "resume"); }
        void OnApplicationQuit() override { Got.push_back("quit"); }
    };
    auto* on = GameObject::Create("on")->AddComponent<Listener>();
    GameObject* offObject = GameObject::Create("off");
    auto* off = offObject->AddComponent<Listener>();
    offObject->SetActive(false);
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    world.Quit();
    // A second request changes nothing: the listener hears "quit" once.
    world.Quit();
    EXPECT_EQ(on->Got, (std::vector<std::string>{"pause", "resume", "quit"}));
    EXPECT_TRUE(off->Got.empty());
    EXPECT_TRUE(world.QuitRequested());
}

}  // namespace

// Components that keep an empty default leave that phase's list after their first call; the
// others must go on being called in the order they went live, also around objects destroyed at
// once or switched off and on again in the middle of a phase.
namespace {

std::vector<std::string> calls;

class LateOnly : public Component {
protected:
    void LateUpdate() override { calls.push_back(GetGameObject().Name() + ".late"); }
};

// Records its call, then acts at most once on another object or component, which lets a test
// change what is live in the middle of the Update phase.
class Updater : public Component {
public:
    GameObject* destroyInUpdate = nullptr;
    Component* toggleInUpdate = nullptr;

protected:
    void Update() override {
        calls.push_back(GetGameObject().Name() + ".update");
        // The exchange clears the pointer before the call, so the action happens in one frame only
        // and no pointer to a destroyed object is kept.
        if (destroyInUpdate)
            DestroyImmediate(std::exchange(destroyInUpdate, nullptr));
        if (Component* toggled = std::exchange(toggleInUpdate, nullptr))
            toggled->SetEnabled(!toggled->Enabled());
    }
};

}  // namespace

TEST_F(FrameLoopTest, IdlePhasesAreLeftWhileTheOthersKeepTheirOrder) {
    GameObject* a = GameObject::Create("a");
    auto* first = a->AddComponent<Updater>();
    for (int i = 0; i < 3; ++i)
        GameObject::Create("idle" + std::to_string(i))->AddComponent<Component>();
    GameObject::Create("b")->AddComponent<LateOnly>();
    GameObject* c = GameObject::Create("c");
    c->AddComponent<Updater>();
    auto* d = GameObject::Create("d")->AddComponent<Updater>();
    world.Step();
    calls.clear();
    world.Step();
    // b was created before c and d but records only in LateUpdate, so it comes after the whole
    // Update phase. The three idle components between a and b must not disturb the order when they
    // leave the lists.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.update", "c.update", "d.update", "b.late"}));

    first->destroyInUpdate = c;  // destroyed before its turn in the same phase
    first->toggleInUpdate = d;   // switched off before its turn, on again next frame
    calls.clear();
    world.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.update", "b.late"}));
    // d is still off from the frame before, so this toggle switches it on. The first step gives
    // a.update and b.late, and d.update joins in the second; c is gone for good.
    first->toggleInUpdate = d;  // on again after its turn: called from the next frame
    calls.clear();
    world.Step();
    world.Step();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"a.update", "b.late", "a.update", "d.update", "b.late"}));
}

// A day of running time: game and real time, routines, delayed calls, tweens and animator states
// keep their pace after 24 hours as on the first frame. The day passes in frames of a third of a
// second (the longest frame the loop counts in full), then the timings are taken at 50 frames a
// second.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Component.h"
#include "Engine/Time/Time.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/WorldFixture.h"

using namespace Engine;

namespace {

constexpr double kDay = 24.0 * 3600.0;

class Timer : public Component {
public:
    double GameEnd = -1.0, RealEnd = -1.0;
    int Repeats = 0;

    Routine WaitGame(double seconds) {
        co_await WaitForSeconds(seconds);
        GameEnd = Time::GameTime();
    }
    Routine WaitReal(double seconds) {
        co_await WaitForSecondsRealtime(seconds);
        RealEnd = Time::UnscaledTime();
    }
};

class DayOfPlayTest : public EngineTest::WorldTest {
protected:
    void PassADay() {
        const int frames = static_cast<int>(kDay * 3.0);
        for (int i = 0; i < frames; ++i)
            world.Step(1.0 / 3.0);
    }
};

TEST_F(DayOfPlayTest, WaitsTweensAndStatesKeepTheirPaceAfterADay) {
    GameObject* object = GameObject::Create("timers");
    auto* timer = object->AddComponent<Timer>();
    auto* animator = object->AddComponent<Animator>();
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Walking", 0.8f);
    animator->SetController(controller);
    // Runs the whole day: once a second, and a value that loops from 0 to 1 every second.
    timer->InvokeRepeating("tick", 1.f, 1.f, [timer] { ++timer->Repeats; });
    float looped = -1.f;
    Tweens::FloatTo([] { return 0.f; }, [&](float v) { looped = v; }, 1.f, 1.f)
        .SetEase(Ease::Linear)
        .SetLoops(-1);
    world.Step();
    const double start = Time::GameTime();
    const double inState = animator->TimeInState();
    const float loopedAtStart = looped;

    PassADay();

    EXPECT_NEAR(Time::GameTime() - start, kDay, 1e-6);
    EXPECT_NEAR(Time::UnscaledTime() - start, kDay, 1e-6);
    EXPECT_NEAR(animator->TimeInState() - inState, kDay, 1e-6) << "a day in one state";
    EXPECT_NEAR(timer->Repeats, static_cast<int>(kDay), 1);
    // The tweens add each frame's duration as a float (1/3 s rounded to 24 bits): a few
    // milliseconds of phase over the day, not a stall.
    EXPECT_NEAR(looped, loopedAtStart, 5e-3f) << "86400 whole loops later, at the same point";

    // Half a second from here: every kind of wait ends on the same frame as on the first day.
    const double from = Time::GameTime();
    double delayed = -1.0, tweened = -1.0, invoked = -1.0;
    timer->StartRoutine(timer->WaitGame(0.5));
    timer->StartRoutine(timer->WaitReal(0.5));
    Tweens::DelayedCall(0.5f, [&] { delayed = Time::UnscaledTime(); });
    Tweens::FloatTo([] { return 0.f; }, [](float) {}, 1.f, 0.5f).OnComplete([&] {
        tweened = Time::GameTime();
    });
    timer->Invoke("once", 0.5f, [&] { invoked = Time::GameTime(); });
    const float loopedBefore = looped;
    for (int i = 0; i < 30; ++i)
        world.Step();
    // A wait starts at the end of its frame and ends on the first frame after it has passed.
    for (const double end : {timer->GameEnd, timer->RealEnd, delayed, tweened, invoked})
        EXPECT_NEAR(end - from, 0.5, 0.02 + 1e-3);
    EXPECT_NEAR(std::fmod(looped - loopedBefore + 1.f, 1.f), 0.6f, 1e-3f)
        << "30 frames of a one-second loop";
}

}  // namespace

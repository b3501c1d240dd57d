/*
 * Checks that a delayed call counts real time unless told otherwise, can be cancelled through its
 * target, and does not run inside the call that creates it.
 */
#include <gtest/gtest.h>

#include "Engine/Tween/TweenFixture.h"

using namespace Engine;

namespace {

class TweenDelayedCallTest : public EngineTest::TweenTest {};

TEST_F(TweenDelayedCallTest, RealTimeByDefaultGameTimeWhenAsked) {
    Time::SetTimeScale(0.5f);
    world.Step();
    const double realStart = Time::UnscaledTime();
    // Negative start values make a call that never ran fail the checks below.
    double realAt = -1.0, gameAt = -1.0;
    Tweens::DelayedCall(1.f, [&] { realAt = Time::UnscaledTime(); });
    Tweens::DelayedCall(
        1.f, [&] { gameAt = Time::UnscaledTime(); }, false);
    world.RunFor(3.0);
    EXPECT_NEAR(realAt - realStart, 1.0, 1e-6);
    EXPECT_NEAR(gameAt - realStart, 2.0, 1e-6);  // one game second at half speed
}

TEST_F(TweenDelayedCallTest, FiresAtTimeScaleZeroAndCanBeKilledByTarget) {
    Time::SetTimeScale(0.f);
    int owner = 0;
    int fired = 0, cancelled = 0;
    Tweens::DelayedCall(0.5f, [&] { ++fired; });
    // The address of owner serves as the key for Kill; its value is not used.
    Tweens::DelayedCall(0.5f, [&] { ++cancelled; }).SetTarget(&owner);
    world.RunFor(0.3);
    EXPECT_EQ(Tweens::Kill(&owner), 1);
    world.RunFor(0.5);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(cancelled, 0);
}

// Even with no delay the callback waits for the next step, so the caller finishes first.
TEST_F(TweenDelayedCallTest, ZeroDelayRunsAtTheNextTweenStage) {
    int fired = 0;
    Tweens::DelayedCall(0.f, [&] { ++fired; });
    EXPECT_EQ(fired, 0);
    world.Step();
    EXPECT_EQ(fired, 1);
}

}  // namespace

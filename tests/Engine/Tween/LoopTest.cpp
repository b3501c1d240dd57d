/*
 * Checks looping tweens: restart and yoyo order, the value left at the end, and how often the
 * step, update and completion callbacks run. The expected numbers follow from the fixture's 0.02 s
 * frames and the loop lengths chosen here.
 */
#include <gtest/gtest.h>

#include "Engine/Tween/TweenFixture.h"

using namespace Engine;

namespace {

class TweenLoopTest : public EngineTest::TweenTest {};

TEST_F(TweenLoopTest, YoyoPlaysOddLoopsBackwardsAndEndsWhereTheLastLoopEnds) {
    TweenValue(1.f, 0.5f)
        .SetEase(Ease::InQuad)
        .SetLoops(3, LoopType::Yoyo)
        .OnStepComplete(Note("step"))
        .OnComplete(Note("done"));
    struct Sample {
        double At;
        float Value;
    };
    // Backwards the curve is mirrored in time: at 0.1 s into loop 2, InQuad(0.8).
    const Sample samples[] = {{0.1, 0.04f}, {0.5, 1.f},   {0.6, 0.64f},
                              {0.9, 0.04f}, {1.2, 0.16f}, {1.5, 1.f}};
    double now = 0.0;
    for (const Sample& s : samples) {
        // Sample times count from the start, while RunFor takes the time to add.
        world.RunFor(s.At - now);
        now = s.At;
        EXPECT_NEAR(value, s.Value, 1e-4f) << "at " << s.At;
    }
    EXPECT_EQ(CountOf("step"), 3);
    EXPECT_EQ(Names().back(), "done");
    EXPECT_NEAR(TimeOf("done"), 1.5, 1e-6);
}

TEST_F(TweenLoopTest, EvenYoyoCountEndsAtTheStartValue) {
    value = 2.f;
    TweenValue(5.f, 0.2f).SetLoops(2, LoopType::Yoyo);
    world.RunFor(0.4);
    EXPECT_EQ(value, 2.f);
}

// 0.6 s is 0.1 s into the second loop, and 0.1 / 0.5 = 0.2.
TEST_F(TweenLoopTest, RestartLoopsJumpBackToTheStart) {
    TweenValue(1.f, 0.5f).SetEase(Ease::Linear).SetLoops(2).OnStepComplete(Note("step"));
    world.RunFor(0.6);
    EXPECT_NEAR(value, 0.2f, 1e-4f);
    EXPECT_NEAR(TimeOf("step"), 0.5, 1e-6);
}

TEST_F(TweenLoopTest, InfiniteLoopsNeverComplete) {
    TweenHandle h = TweenValue(1.f, 0.25f)
                        .SetEase(Ease::Linear)
                        .SetLoops(-1)
                        .OnStepComplete(Note("step"))
                        .OnComplete(Note("done"));
    // 10.1 / 0.25 = 40.4: forty whole loops and 0.4 of the next.
    world.RunFor(10.1);
    EXPECT_TRUE(h.IsPlaying());
    EXPECT_EQ(h.CompletedLoops(), 40);
    EXPECT_EQ(CountOf("step"), 40);
    EXPECT_EQ(CountOf("done"), 0);
    EXPECT_NEAR(value, 0.4f, 1e-3f);
}

TEST_F(TweenLoopTest, LoopsShorterThanAFrameStillReportEveryLoop) {
    TweenValue(1.f, 0.005f).SetLoops(10).OnStepComplete(Note("step")).OnComplete(Note("done"));
    world.Step();  // 0.02 s: four loops
    EXPECT_EQ(CountOf("step"), 4);
    // The total is now 0.06 s, enough for twelve loops, but the count must stop at ten.
    world.RunFor(0.04);
    EXPECT_EQ(CountOf("step"), 10);
    EXPECT_EQ(CountOf("done"), 1);
}

TEST_F(TweenLoopTest, UpdateCallbackRunsEveryFrameItPlays) {
    TweenValue(1.f, 0.1f).OnUpdate(Note("update"));
    world.RunFor(1.0);
    // Once per frame until it ends at 0.1 s.
    EXPECT_EQ(CountOf("update"), 5);
}

}  // namespace

/*
 * Checks the ease curves twice, through a running tween and by calling Evaluate directly. The
 * parameterised test compares a tween's value at half time with a table, and the direct tests
 * cover symmetry, end points and clamping. A last test pins the curve a tween gets when none is
 * set.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "Engine/Tween/TweenFixture.h"

using namespace Engine;

namespace {

struct EaseCase {
    Ease Curve;
    float Middle;  // eased progress at half time
};

class TweenEaseMiddleTest : public EngineTest::TweenTest,
                            public ::testing::WithParamInterface<EaseCase> {};

TEST_P(TweenEaseMiddleTest, TweenAtHalfTimeShowsTheCurveMiddle) {
    const EaseCase c = GetParam();
    // Starting at 10 shows that the curve scales the range, not the end value: OutQuad gives 10 +
    // 10 * 0.75 = 17.5. InBack drops below the start, to about 9.12.
    value = 10.f;
    TweenValue(20.f, 1.f).SetEase(c.Curve);
    world.RunFor(0.5);
    EXPECT_NEAR(value, 10.f + 10.f * c.Middle, 1e-3f);
    world.RunFor(0.5);
    EXPECT_EQ(value, 20.f);
}

INSTANTIATE_TEST_SUITE_P(
    TweenCurves, TweenEaseMiddleTest,
    ::testing::Values(EaseCase{Ease::Linear, 0.5f}, EaseCase{Ease::InSine, 0.2928932f},
                      EaseCase{Ease::OutSine, 0.7071068f}, EaseCase{Ease::InOutSine, 0.5f},
                      EaseCase{Ease::InQuad, 0.25f}, EaseCase{Ease::OutQuad, 0.75f},
                      EaseCase{Ease::InOutQuad, 0.5f}, EaseCase{Ease::InCubic, 0.125f},
                      EaseCase{Ease::OutCubic, 0.875f}, EaseCase{Ease::InOutCubic, 0.5f},
                      EaseCase{Ease::InExpo, 0.03125f}, EaseCase{Ease::OutExpo, 0.96875f},
                      EaseCase{Ease::InOutExpo, 0.5f}, EaseCase{Ease::InBack, -0.0876975f},
                      EaseCase{Ease::OutBack, 1.0876975f}, EaseCase{Ease::InOutBack, 0.5f},
                      EaseCase{Ease::InBounce, 0.234375f}, EaseCase{Ease::OutBounce, 0.765625f},
                      EaseCase{Ease::InOutBounce, 0.5f}));

TEST(TweenEaseTest, QuarterPointsOfTheAsymmetricInOutCurves) {
    // In-out curves are the in curve on the first half, mirrored on the second.
    for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutExpo,
                   Ease::InOutBack, Ease::InOutBounce}) {
        EXPECT_NEAR(Evaluate(e, 0.25f) + Evaluate(e, 0.75f), 1.f, 1e-5f) << static_cast<int>(e);
    }
    // The first half is the in curve squeezed to half size: 0.5 * 0.5^2 = 0.125 and 0.5 * 0.5^3 =
    // 0.0625.
    EXPECT_NEAR(Evaluate(Ease::InOutQuad, 0.25f), 0.125f, 1e-6f);
    EXPECT_NEAR(Evaluate(Ease::InOutCubic, 0.25f), 0.0625f, 1e-6f);
}

// The loop walks the enum's numbers from 0 to InOutBounce, so a curve declared after that one
// would not be covered. Exact equality matters for curves such as 2^(10(t - 1)), which is about
// 0.001 at t = 0 unless the end is handled apart.
TEST(TweenEaseTest, EveryCurveIsExactAtBothEndsAndClamped) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease e = static_cast<Ease>(i);
        EXPECT_EQ(Evaluate(e, 0.f), 0.f) << i;
        EXPECT_EQ(Evaluate(e, 1.f), 1.f) << i;
        EXPECT_EQ(Evaluate(e, -0.5f), 0.f) << i;
        EXPECT_EQ(Evaluate(e, 1.5f), 1.f) << i;
    }
}

class TweenDefaultEaseTest : public EngineTest::TweenTest {};

TEST_F(TweenDefaultEaseTest, TweensDefaultToOutQuad) {
    TweenValue(1.f, 1.f);
    world.RunFor(0.2);
    EXPECT_NEAR(value, 0.36f, 1e-4f);  // 1 - 0.8^2
    world.RunFor(0.3);
    EXPECT_NEAR(value, 0.75f, 1e-4f);
}

}  // namespace

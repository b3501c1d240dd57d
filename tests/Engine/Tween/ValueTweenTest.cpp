/*
 * Checks the values that the typed tweens write: ints, colours, vectors, jumps, moves, scales and
 * rotations, both local and under a parent. Most tests advance in quarter-second frames with a
 * linear ease, so the expected number at a given frame can be worked out by hand. Targets are
 * reached through getter and setter lambdas or through a Transform, and the end value is often
 * compared exactly because a finished tween must land on it.
 */
#include <gtest/gtest.h>

#include "Engine/Core/GameObject.h"
#include "Engine/Tween/TweenFixture.h"
#include "Engine/Tween/ValueTween.h"

using namespace Engine;

namespace {

// Frames of 0.25 s are exact in binary, so tweens land exactly on halves.
class TweenValueTest : public EngineTest::TweenTest {
protected:
    // Four calls make one second, the duration of most tweens below; the int tweens last two
    // seconds and need eight.
    void Quarter() { world.Step(0.25); }
};

// The last two cases show that only exact halves go to the even side: 2.4999 and 2.5001 still go
// to the nearest integer.
TEST(TweenRoundHalfToEvenTest, HalvesGoToTheEvenNeighbour) {
    const std::pair<double, double> cases[] = {{0.5, 0.0},   {1.5, 2.0},    {2.5, 2.0},
                                               {3.5, 4.0},   {-0.5, -0.0},  {-1.5, -2.0},
                                               {-2.5, -2.0}, {2.4999, 2.0}, {2.5001, 3.0}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(RoundHalfToEven(in), out) << in;
}

// Each frame adds 1.25 to the exact value, and the rounding is applied only to what is written.
// Building on the written int would drift: 1 + 1.25 gives 2, then 2 + 1.25 gives 3 where 4 is
// expected.
TEST_F(TweenValueTest, IntTweenRoundsHalvesToEven) {
    int up = 0, down = 0;
    Tweens::IntTo([&] { return up; }, [&](int v) { up = v; }, 10, 2.f).SetEase(Ease::Linear);
    Tweens::IntTo([&] { return down; }, [&](int v) { down = v; }, -10, 2.f).SetEase(Ease::Linear);
    // Exact values 1.25, 2.5, 3.75, 5, 6.25, 7.5, 8.75, 10.
    const int expected[] = {1, 2, 4, 5, 6, 8, 9, 10};
    for (int e : expected) {
        Quarter();
        EXPECT_EQ(up, e);
        // Rounding halves to even is symmetric around zero, so the downward tween mirrors the
        // upward one. Rounding halves up would break this: 2.5 would give 3 but -2.5 would give
        // -2.
        EXPECT_EQ(down, -e);
    }
}

TEST_F(TweenValueTest, ColorAndVectorTweensMixEveryChannel) {
    Color colour{1.f, 0.f, 0.f, 1.f};
    Vector3 v{0.f};
    Tweens::ColorTo([&] { return colour; }, [&](Color c) { colour = c; }, {0.f, 1.f, 0.5f, 0.f},
                    1.f)
        .SetEase(Ease::Linear);
    Tweens::Vector3To([&] { return v; }, [&](Vector3 x) { v = x; }, {2.f, -4.f, 8.f}, 1.f)
        .SetEase(Ease::Linear);
    Quarter();
    Quarter();
    // Halfway through, each channel is the mean of its start and end, alpha included. These
    // fractions are exact in binary, which is why plain equality works.
    EXPECT_EQ(colour, (Color{0.5f, 0.5f, 0.25f, 0.5f}));
    EXPECT_EQ(v, Vector3(1.f, -2.f, 4.f));
    Quarter();
    Quarter();
    EXPECT_EQ(colour, (Color{0.f, 1.f, 0.5f, 0.f}));
}

TEST_F(TweenValueTest, JumpRisesToItsPowerMidJumpAndLandsExactly) {
    GameObject* go = GameObject::Create("jumper");
    Transform& t = go->GetTransform();
    t.SetPosition({0.1f, 0.3f, 0.f});
    const Vector3 end{4.1f, 0.3f, -2.f};
    // Power 2 and two jumps in one second: the first jump peaks at 0.25 s, touches the ground at
    // 0.5 s, and the second peaks at 0.75 s.
    Tweens::Jump(t, end, 2.f, 2, 1.f).SetEase(Ease::Linear);
    const float heights[] = {2.f, 0.f, 2.f};  // above the ground track, at each quarter
    for (int i = 0; i < 3; ++i) {
        Quarter();
        const float along = 0.25f * static_cast<float>(i + 1);
        EXPECT_NEAR(t.Position().x, 0.1f + 4.f * along, 1e-5f);
        EXPECT_NEAR(t.Position().y, 0.3f + heights[i], 1e-5f);
    }
    Quarter();
    // 0.1 and 4.1 have no exact binary form, so start plus difference could miss the target by a
    // rounding error. The last frame has to give the end value itself.
    EXPECT_EQ(t.Position(), end);  // exact, not within rounding
}

TEST_F(TweenValueTest, LocalJumpWithSnappingStaysOnIntegers) {
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform().SetPosition({10.f, 0.f, 0.f});
    GameObject* go = GameObject::Create("child", &parent->GetTransform());
    Transform& t = go->GetTransform();
    // The last argument turns snapping on, so each written component is rounded to an integer
    // while the path itself stays exact.
    Tweens::LocalJump(t, {3.f, 0.f, 1.f}, 1.3f, 1, 1.f, true).SetEase(Ease::Linear);
    // The height follows a parabola: 4 * 1.3 * 0.25 * 0.75 = 0.975, which snaps to 1.
    Quarter();  // exact (0.75, 0.975, 0.25)
    EXPECT_EQ(t.LocalPosition(), Vector3(1.f, 1.f, 0.f));
    Quarter();  // exact (1.5, 1.3, 0.5): halves to even
    EXPECT_EQ(t.LocalPosition(), Vector3(2.f, 1.f, 0.f));
    Quarter();
    Quarter();
    EXPECT_EQ(t.LocalPosition(), Vector3(3.f, 0.f, 1.f));
    // Snapping and target are in the parent's space; the parent at 10 brings the local 3 to 13 in
    // the world.
    EXPECT_NEAR(t.Position().x, 13.f, 1e-5f);
}

TEST_F(TweenValueTest, WorldAndLocalPositionAndScaleUnderAParent) {
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform().SetPosition({10.f, 0.f, 0.f});
    parent->GetTransform().SetLocalScale(Vector3(2.f));
    GameObject* a = GameObject::Create("a", &parent->GetTransform());
    GameObject* b = GameObject::Create("b", &parent->GetTransform());
    Tweens::Move(a->GetTransform(), {14.f, 0.f, 0.f}, 1.f);
    Tweens::LocalMove(b->GetTransform(), {1.f, 0.f, 0.f}, 1.f);
    Tweens::Scale(b->GetTransform(), 3.f, 1.f);
    world.RunFor(1.0);
    EXPECT_NEAR(a->GetTransform().Position().x, 14.f, 1e-5f);
    // The world target is converted through the parent: (14 - 10) / 2 = 2.
    EXPECT_NEAR(a->GetTransform().LocalPosition().x, 2.f, 1e-5f);
    EXPECT_EQ(b->GetTransform().LocalPosition(), Vector3(1.f, 0.f, 0.f));
    // Scale works on the local scale, so the parent's factor of 2 does not enter into it.
    EXPECT_EQ(b->GetTransform().LocalScale(), Vector3(3.f));
}

struct RotateCase {
    const char* Name;
    // Euler y in degrees at the start and at the target; the other two axes stay 0.
    float From, To;
    RotateMode Mode;
    float AtHalf;  // Euler y read back, in [0, 360)
};

class TweenRotateTest : public TweenValueTest, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(TweenRotateTest, EulerTweenTakesTheWayItsModeSays) {
    const RotateCase& c = GetParam();
    GameObject* go = GameObject::Create("spinner");
    Transform& t = go->GetTransform();
    t.SetLocalEulerAngles({0.f, c.From, 0.f});
    Tweens::LocalRotate(t, {0.f, c.To, 0.f}, 1.f, c.Mode).SetEase(Ease::Linear);
    Quarter();
    Quarter();
    // The halfway angle tells the directions apart, which the end cannot. From 0 to 270 the
    // shortest way goes back 90 degrees and is at -45, read as 315, while the exact way is at 135.
    EXPECT_NEAR(t.LocalEulerAngles().y, c.AtHalf, 1e-3f);
    Quarter();
    Quarter();
    // The target is turned into a rotation and back, so that both sides have gone through the same
    // conversion before they are compared.
    EXPECT_NEAR(Engine::EulerAngles(Euler({0.f, c.To, 0.f})).y, t.LocalEulerAngles().y, 1e-3f);
}

// The generator takes each test's name from the Name field. GoogleTest needs these to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    TweenModes, TweenRotateTest,
    ::testing::Values(RotateCase{"ShortestAcrossZero", 350.f, 30.f, RotateMode::Shortest, 10.f},
                      RotateCase{"ShortestBackwards", 0.f, 270.f, RotateMode::Shortest, 315.f},
                      RotateCase{"ExactLongWay", 0.f, 270.f, RotateMode::Exact, 135.f}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TweenValueTest, WorldRotationUnderARotatedParent) {
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform().SetEulerAngles({0.f, 90.f, 0.f});
    GameObject* go = GameObject::Create("child", &parent->GetTransform());
    Tweens::Rotate(go->GetTransform(), {0.f, 180.f, 0.f}, 1.f);
    world.RunFor(1.0);
    EXPECT_NEAR(go->GetTransform().EulerAngles().y, 180.f, 1e-3f);
    // The parent already supplies 90 of the 180 degrees, so the child keeps the other 90 as its
    // local rotation.
    EXPECT_NEAR(go->GetTransform().LocalEulerAngles().y, 90.f, 1e-3f);
}

}  // namespace

/*
 * Steps a simulated world frame by frame and checks when tweens start, advance, complete and stop
 * being active. The tests create tweens on the fixture's value, on local floats or on a transform,
 * then compare the written values, the handle's state and the times noted by callbacks with
 * expected game times. Creating, stepping and reading must stay in that order, because a running
 * tween moves its target during a step.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Tween/TweenFixture.h"

using namespace Engine;

namespace {

// Game time is a running sum of frame lengths in double, so times are compared within this margin.
constexpr double kEps = 1e-6;

class TweenTimingTest : public EngineTest::TweenTest {};

TEST_F(TweenTimingTest, OneSecondTweenEndsAtFirstFrameAtOrPastStartPlusOne) {
    // Start away from the frame grid: created at game time T = 0.013.
    world.Step(0.013);
    const double start = Time::GameTime();
    TweenHandle h = TweenValue(4.f, 1.f).SetEase(Ease::Linear).OnComplete(Note("done"));
    world.Step();
    EXPECT_NEAR(value, 4.f * 0.02f, 1e-5f);  // advanced by one later frame
    // Stops on the last frame before the end: from 0.013 in steps of 0.02 that is 0.993, and the
    // next frame lands on 1.013. Subtracting kEps keeps a rounding error in the sum from allowing
    // one frame too many, which would finish the tween before the IsActive check.
    while (Time::GameTime() + 0.02 < start + 1.0 - kEps)
        world.Step();
    EXPECT_TRUE(h.IsActive());
    EXPECT_LT(value, 4.f);
    world.Step();
    EXPECT_GE(Time::GameTime() + kEps, start + 1.0);
    EXPECT_EQ(value, 4.f);  // exactly the end value
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(Names(), std::vector<std::string>{"done"});
    EXPECT_NEAR(TimeOf("done"), start + 1.0, 0.02);
}

// Creates a tween in its first Update, then moves the transform in the same Update.
class MoverInUpdate : public Component {
public:
    TweenHandle Handle;
    // Negative means no Update has run yet; game time 0 or later marks the tween as created.
    double CreatedAt = -1.0;

protected:
    void Update() override {
        if (CreatedAt >= 0.0)
            return;
        CreatedAt = Time::GameTime();
        // The tween is created while the transform is still at its old place. The start value is
        // read later in the frame, so the SetPosition that follows decides it.
        Handle = Tweens::Move(GetTransform(), {10.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear);
        GetTransform().SetPosition({2.f, 0.f, 0.f});
    }
};

TEST_F(TweenTimingTest, TweenCreatedInUpdateStartsThatFrameFromTheValueAtTheTweenStage) {
    GameObject* go = GameObject::Create("mover");
    auto* mover = go->AddComponent<MoverInUpdate>();
    world.Step();
    EXPECT_EQ(mover->Handle.Elapsed(), 0.0);
    EXPECT_EQ(go->GetTransform().Position().x, 2.f);  // start captured after the move
    world.RunFor(0.5);
    // Halfway from the captured 2 to 10: 2 + 8 * 0.5 = 6. A start captured at creation would give
    // a different number here.
    EXPECT_NEAR(go->GetTransform().Position().x, 6.f, 1e-4f);
    world.RunFor(0.5);
    EXPECT_EQ(go->GetTransform().Position().x, 10.f);
    EXPECT_NEAR(Time::GameTime(), mover->CreatedAt + 1.0, kEps);
    EXPECT_FALSE(mover->Handle.IsActive());
}

TEST_F(TweenTimingTest, DelayPassesFirstAndStartValueIsReadWhenItEnds) {
    TweenHandle h =
        TweenValue(1.f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear).OnStart(Note("start"));
    world.RunFor(0.3);
    value = 0.5f;  // changed during the delay: the tween starts from here
    world.RunFor(0.2);
    EXPECT_EQ(value, 0.5f);
    // The frame that ends the delay only starts the tween, so none of its time counts as elapsed.
    EXPECT_EQ(h.Elapsed(), 0.0);
    EXPECT_NEAR(TimeOf("start"), 0.5, kEps);
    world.RunFor(0.2);
    // 0.2 s of the 0.5 s duration is 0.4 of the way from 0.5 to 1, which gives 0.7.
    EXPECT_NEAR(value, 0.7f, 1e-4f);
    world.RunFor(0.3);
    EXPECT_EQ(value, 1.f);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTimingTest, AtTimeScaleZeroOnlyRealTimeTweensAdvance) {
    Time::SetTimeScale(0.f);
    world.Step();  // the scale takes effect from this frame
    float game = 0.f, real = 0.f;
    TweenValue(1.f, 1.f, &game);
    // Without this flag the tween would stand still like the first one, since game time does not
    // move at scale 0.
    TweenValue(1.f, 1.f, &real).SetIgnoreTimeScale();
    world.RunFor(0.5);
    EXPECT_EQ(game, 0.f);
    EXPECT_NEAR(real, 0.75f, 1e-4f);  // out-quad at half time
    world.RunFor(0.5);
    EXPECT_EQ(real, 1.f);
    EXPECT_EQ(game, 0.f);
    Time::SetTimeScale(2.f);
    world.RunFor(0.5);
    EXPECT_EQ(game, 1.f);  // one second of game time in half a second
}

TEST_F(TweenTimingTest, TweenCreatedInACallbackFollowsTheSameRule) {
    TweenHandle second;
    TweenValue(1.f, 0.5f).OnComplete([&] {
        events.emplace_back("first", Time::GameTime());
        // Runs inside the first tween's completion, when value is already 1, so the second tween
        // goes from 1 to 3.
        second = TweenValue(3.f, 0.5f).SetEase(Ease::Linear).OnComplete(Note("second"));
    });
    world.RunFor(0.5);
    EXPECT_EQ(value, 1.f);  // the new tween only starts: elapsed 0 in this frame
    EXPECT_TRUE(second.IsActive());
    EXPECT_EQ(second.Elapsed(), 0.0);
    world.RunFor(0.2);
    // 1 + 2 * (0.2 / 0.5) = 1.8.
    EXPECT_NEAR(value, 1.8f, 1e-4f);
    world.RunFor(0.3);
    EXPECT_EQ(value, 3.f);
    EXPECT_NEAR(TimeOf("second") - TimeOf("first"), 0.5, kEps);
}

TEST_F(TweenTimingTest, PauseHoldsAndRestartReplaysFromTheStart) {
    // Auto-kill is off so that the handle still refers to a live tween after completion; Restart
    // below depends on that.
    TweenHandle h = TweenValue(1.f, 1.f).SetEase(Ease::Linear).SetAutoKill(false);
    world.RunFor(0.5);
    h.Pause();
    EXPECT_FALSE(h.IsPlaying());
    // Longer than the 0.5 s left, so a pause that did not hold would show as a finished tween.
    world.RunFor(1.0);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    h.Play();
    world.RunFor(0.5);
    EXPECT_EQ(value, 1.f);
    EXPECT_TRUE(h.IsComplete());
    EXPECT_TRUE(h.IsActive());  // no auto-kill
    h.Restart();
    // Restart writes the start value at once, without waiting for a step.
    EXPECT_EQ(value, 0.f);
    world.RunFor(0.2);
    EXPECT_NEAR(value, 0.2f, 1e-4f);
}

TEST_F(TweenTimingTest, HandlesStaySafeAfterTheirTweenIsGoneAndItsSlotReused) {
    TweenHandle old = TweenValue(1.f, 0.1f);
    world.RunFor(0.2);
    ASSERT_FALSE(old.IsActive());
    float other = 0.f;
    TweenHandle fresh = TweenValue(1.f, 1.f, &other);
    // These calls go through a handle whose tween is over. They must do nothing, and above all
    // must not touch the tween behind fresh.
    old.Kill();
    old.Pause();
    old.SetEase(Ease::Linear).OnComplete([] { FAIL(); });
    EXPECT_FALSE(old.IsActive());
    EXPECT_EQ(old.Elapsed(), 0.0);
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_FALSE(TweenHandle().IsActive());
    // Reaching the end value proves that neither Kill nor Pause on the old handle hit the new
    // tween.
    world.RunFor(1.0);
    EXPECT_EQ(other, 1.f);
}

}  // namespace

/*
 * Checks what stops a tween and what still runs afterwards: kills by target, by handle and of
 * everything, with and without completion, and the destruction of the target object. The tests let
 * tweens play part of the way, stop them, then run the world well past their natural end, so that
 * a survivor would show in the values or in the event log. Several kills come from inside
 * callbacks, while the tweens are being updated.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Loop/World.h"
#include "Engine/Tween/TweenFixture.h"

using namespace Engine;

namespace {

class TweenKillTest : public EngineTest::TweenTest {
protected:
    GameObject* MakeObject() { return GameObject::Create("target"); }
};

// Both tweens of a are filed under its transform, hence the count of 2, while b's tween must go on
// to its end.
TEST_F(TweenKillTest, KillByTargetStopsItsTweensWithoutCompletion) {
    GameObject* a = MakeObject();
    GameObject* b = MakeObject();
    Tweens::Move(a->GetTransform(), {10.f, 0.f, 0.f}, 1.f).OnComplete(Note("a-move"));
    Tweens::Scale(a->GetTransform(), 3.f, 1.f).OnComplete(Note("a-scale"));
    Tweens::Move(b->GetTransform(), {10.f, 0.f, 0.f}, 1.f).OnComplete(Note("b-move"));
    world.RunFor(0.5);
    // The position is copied half way, so a move that was still alive would carry the object away
    // from it.
    const Vector3 held = a->GetTransform().Position();
    EXPECT_TRUE(Tweens::IsTweening(a->GetTransform()));
    EXPECT_EQ(Tweens::Kill(a->GetTransform()), 2);
    EXPECT_FALSE(Tweens::IsTweening(a->GetTransform()));
    world.RunFor(1.0);
    EXPECT_EQ(a->GetTransform().Position(), held);
    EXPECT_EQ(Names(), std::vector<std::string>{"b-move"});
}

TEST_F(TweenKillTest, KillWithCompleteJumpsToTheEndAndRunsTheCallbacks) {
    // Killed in the first of three loops, it skips the rest and lands on the end value, with one
    // completion callback.
    TweenHandle finite = TweenValue(8.f, 1.f).SetLoops(3).OnComplete(Note("finite"));
    float spin = 0.f;
    TweenValue(1.f, 1.f, &spin).SetLoops(-1).OnComplete(Note("infinite"));
    world.RunFor(0.3);
    Tweens::Kill(&value, true);
    Tweens::Kill(&spin, true);
    EXPECT_EQ(value, 8.f);
    EXPECT_EQ(spin, 1.f);  // the loop it was in ends
    EXPECT_EQ(Names(), (std::vector<std::string>{"finite", "infinite"}));
    EXPECT_FALSE(finite.IsActive());
}

TEST_F(TweenKillTest, KillAllStopsEverything) {
    float other = 0.f;
    TweenValue(1.f, 1.f).OnComplete(Note("a"));
    TweenValue(1.f, 1.f, &other).OnComplete(Note("b"));
    // This call has no target set, so it shows that KillAll also reaches tweens without one. At
    // 0.2 s it is not yet due.
    Tweens::DelayedCall(0.5f, Note("call"));
    world.RunFor(0.2);
    Tweens::KillAll();
    world.RunFor(2.0);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(world.Tweens().ActiveCount(), 0u);
}

TEST_F(TweenKillTest, KillingFromInsideCallbacks) {
    // A tween that kills itself, one that kills a later tween, one that kills everything when
    // it completes, and a later one whose callbacks must not run once killed.
    float self = 0.f, killer = 0.f, victim = 0.f;
    // Declared before the tween because the callback captures it by reference; it is assigned
    // before the first frame can run the callback.
    TweenHandle selfHandle;
    selfHandle = TweenValue(1.f, 1.f, &self)
                     .OnUpdate([&] {
                         events.emplace_back("self", Time::GameTime());
                         selfHandle.Kill();
                     })
                     .OnComplete(Note("self-done"));
    TweenHandle victimHandle;
    // Created before the victim and so updated first: the victim dies before its own first update,
    // which is why its value stays 0.
    TweenValue(1.f, 0.1f, &killer).OnUpdate([&] { victimHandle.Kill(); });
    victimHandle = TweenValue(1.f, 1.f, &victim).OnUpdate(Note("victim"));
    world.RunFor(0.5);
    EXPECT_EQ(Names(), std::vector<std::string>{"self"});
    EXPECT_FALSE(selfHandle.IsActive());
    EXPECT_FALSE(victimHandle.IsActive());
    EXPECT_EQ(victim, 0.f);

    events.clear();
    TweenValue(1.f, 0.1f).OnComplete([&] {
        Tweens::KillAll();
        events.emplace_back("after-kill-all", Time::GameTime());
    });
    TweenValue(1.f, 1.f, &victim).OnUpdate(Note("late"));
    world.RunFor(1.0);
    // The late tween ran in the frames before; nothing after the kill.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(Names().back(), "after-kill-all");
    EXPECT_EQ(world.Tweens().ActiveCount(), 0u);
}

// Complete is called during the update, and the completion callback then kills with completion
// again. Both re-entries must leave a single "done", already in the first step of a one second
// tween.
TEST_F(TweenKillTest, CompletingItselfFromItsUpdateRunsCompletionOnce) {
    TweenHandle h;
    h = TweenValue(5.f, 1.f).OnUpdate([&] { h.Complete(); }).OnComplete([&] {
        events.emplace_back("done", 0.0);
        h.Kill(true);  // already complete: nothing more
    });
    world.Step();
    EXPECT_EQ(value, 5.f);
    EXPECT_EQ(CountOf("done"), 1);
    world.RunFor(1.0);
    EXPECT_EQ(CountOf("done"), 1);
}

class Holder : public Component {};

TEST_F(TweenKillTest, TweenOfADestroyedObjectStopsSilentlyWithoutTouchingIt) {
    GameObject* go = MakeObject();
    auto* holder = go->AddComponent<Holder>();
    float amount = 0.f;
    // A transform tween, and a value tween whose setter would touch the component.
    Tweens::Move(go->GetTransform(), {5.f, 0.f, 0.f}, 1.f)
        .OnUpdate(Note("move-update"))
        .OnComplete(Note("move-done"));
    // Passing holder as the target ties this tween to the component's life, which the setter alone
    // could not do.
    Tweens::FloatTo([&] { return amount; },
                    [&, holder](float v) {
                        amount = v;
                        holder->SetName("touched");  // a use after free if it ran after
                    },
                    1.f, 1.f, holder)
        .OnComplete(Note("value-done"));
    world.RunFor(0.2);
    const int updates = CountOf("move-update");
    // Destruction is deferred to a later stage of the frame, so the object is still valid for the
    // tweens of the next step.
    Destroy(go);
    world.Step();  // tweens run before the destroy stage: one last normal update
    world.RunFor(1.5);
    EXPECT_EQ(CountOf("move-update"), updates + 1);
    EXPECT_EQ(CountOf("move-done"), 0);
    EXPECT_EQ(CountOf("value-done"), 0);
    EXPECT_EQ(world.Tweens().ActiveCount(), 0u);
}

// The dead move keeps its 0.5 s slot, so the second tween runs from 0.5 to 1.0 s and the sequence
// ends within the 1.2 s played.
TEST_F(TweenKillTest, DestroyedTargetInsideASequenceIsMutedAndTheSequencePlaysOn) {
    GameObject* go = MakeObject();
    float after = 0.f;
    Tweens::NewSequence()
        .Append(Tweens::Move(go->GetTransform(), {5.f, 0.f, 0.f}, 0.5f))
        .Append(TweenValue(1.f, 0.5f, &after))
        .OnComplete(Note("sequence"));
    world.RunFor(0.2);
    Destroy(go);
    world.RunFor(1.0);
    EXPECT_EQ(after, 1.f);
    EXPECT_EQ(CountOf("sequence"), 1);
}

}  // namespace

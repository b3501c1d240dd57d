/*
 * Checks how sequences lay out their children on one timeline and play them. Tests build a
 * sequence, run the world, then compare logged event times and tweened values with positions
 * worked out by hand. Besides order they cover eases and loops of the whole sequence, nesting, and
 * children that are killed or that kill their parent. A tween added to a sequence is driven by it
 * and no longer plays on its own.
 */
#include <gtest/gtest.h>

#include "Engine/Core/GameObject.h"
#include "Engine/Tween/TweenFixture.h"

using namespace Engine;

namespace {

constexpr double kEps = 1e-6;

class TweenSequenceTest : public EngineTest::TweenTest {};

// The layout is a from 0 to 0.5 s, b joined at a's start, a gap until 0.7 s, then c until 1.2 s. b
// is shorter than a, so joining it does not move what follows.
TEST_F(TweenSequenceTest, AppendJoinIntervalAndCallbackRunInOrderAtTheirTimes) {
    float a = 0.f, b = 0.f, c = 0.f;
    Tweens::NewSequence()
        .AppendCallback(Note("begin"))
        .Append(TweenValue(1.f, 0.5f, &a).OnStart(Note("a-start")).OnComplete(Note("a")))
        .Join(TweenValue(1.f, 0.3f, &b).OnComplete(Note("b")))
        .AppendInterval(0.2f)
        .AppendCallback(Note("call"))
        .Append(TweenValue(1.f, 0.5f, &c).OnStart(Note("c-start")).OnComplete(Note("c")))
        .OnComplete(Note("sequence"));
    world.RunFor(2.0);
    const std::vector<std::string> order{"begin", "a-start", "b", "a",
                                         "call",  "c-start", "c", "sequence"};
    EXPECT_EQ(Names(), order);
    const std::pair<const char*, double> times[] = {
        {"begin", 0.0}, {"a-start", 0.0}, {"b", 0.3}, {"a", 0.5},
        {"call", 0.7},  {"c-start", 0.7}, {"c", 1.2}, {"sequence", 1.2}};
    // The sequence starts at the first frame's stage (game time 0.02: created before it).
    for (const auto& [name, at] : times)
        EXPECT_NEAR(TimeOf(name), std::max(at, 0.02), kEps) << name;
    // Exact, because a finished tween holds its end value itself and not a sum of small steps.
    EXPECT_EQ(a + b + c, 3.f);
}

// Held as a plain tween handle, a sequence is still the same tween (once a recursive conversion
// under clang).
TEST_F(TweenSequenceTest, ASequenceHeldAsATweenHandleIsTheSameTween) {
    float a = 0.f;
    const SequenceHandle sequence =
        Tweens::NewSequence().Append(TweenValue(1.f, 0.5f, &a)).OnComplete(Note("sequence"));
    const TweenHandle asTween = sequence;
    EXPECT_TRUE(asTween == sequence);
    // Killed before the first frame through the plain handle. The child must die with the sequence
    // and not be set free to play, so a stays 0.
    asTween.Kill();
    world.RunFor(1.0);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(a, 0.f);
}

// Each prepend pushes the existing content back, so the last one added comes first: first from 0
// to 0.2 s, the gap until 0.3 s, then a until 0.5 s.
TEST_F(TweenSequenceTest, PrependPutsATweenBeforeEverythingElse) {
    float a = 0.f, first = 0.f;
    Tweens::NewSequence()
        .Append(TweenValue(1.f, 0.2f, &a).OnComplete(Note("a")))
        .PrependInterval(0.1f)
        .Prepend(TweenValue(1.f, 0.2f, &first).OnComplete(Note("first")));
    world.RunFor(1.0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"first", "a"}));
    EXPECT_NEAR(TimeOf("first"), 0.2, kEps);
    EXPECT_NEAR(TimeOf("a"), 0.5, kEps);
}

struct SequenceEaseCase {
    // Becomes part of the test's name, so googletest needs it unique and free of spaces.
    const char* Name;
    // When false, SequenceEase is ignored and the sequence keeps its default.
    bool SetSequenceEase;
    Ease SequenceEase;
    Ease ChildEase;
    float AtHalf;
};

class TweenSequenceEaseTest : public EngineTest::TweenTest,
                              public ::testing::WithParamInterface<SequenceEaseCase> {};

TEST_P(TweenSequenceEaseTest, SequenceEaseMapsItsWholeTimeline) {
    const SequenceEaseCase& c = GetParam();
    SequenceHandle s = Tweens::NewSequence().Append(TweenValue(1.f, 1.f).SetEase(c.ChildEase));
    // Setting Linear explicitly here would hide a wrong default.
    if (c.SetSequenceEase)
        s.SetEase(c.SequenceEase);
    world.RunFor(0.5);
    EXPECT_NEAR(value, c.AtHalf, 1e-4f);
    world.RunFor(0.5);
    EXPECT_EQ(value, 1.f);
}

INSTANTIATE_TEST_SUITE_P(
    TweenSequenceEases, TweenSequenceEaseTest,
    ::testing::Values(
        // Linear by default, whatever the children do.
        SequenceEaseCase{"DefaultLinear", false, Ease::Linear, Ease::Linear, 0.5f},
        SequenceEaseCase{"ChildKeepsOutQuad", false, Ease::Linear, Ease::OutQuad, 0.75f},
        // An eased sequence moves its playhead: InQuad at half time is a quarter in.
        SequenceEaseCase{"InQuadSequence", true, Ease::InQuad, Ease::Linear, 0.25f}),
    [](const auto& info) { return std::string(info.param.Name); });

// An endless child would never let the next one start, so inside a sequence it takes one loop's
// time, 0.5 s, and completes once.
TEST_F(TweenSequenceTest, InfiniteLoopChildCountsAsOneLoop) {
    float spin = 0.f, next = 0.f;
    Tweens::NewSequence()
        .Append(TweenValue(1.f, 0.5f, &spin).SetLoops(-1).OnComplete(Note("spin")))
        .Append(TweenValue(1.f, 0.5f, &next).OnStart(Note("next")))
        .OnComplete(Note("sequence"));
    world.RunFor(2.0);
    EXPECT_NEAR(TimeOf("spin"), 0.5, kEps);
    EXPECT_NEAR(TimeOf("next"), 0.5, kEps);
    EXPECT_NEAR(TimeOf("sequence"), 1.0, kEps);
    EXPECT_EQ(CountOf("spin"), 1);
}

// The second move must read its start when it begins, not when it is created; otherwise x would
// jump back to 0. At 0.8 s it is 0.3 / 0.5 of the way, so y is 3.6.
TEST_F(TweenSequenceTest, ChainedMovesOfOneTransformStartWhereThePreviousEnded) {
    GameObject* go = GameObject::Create("mover");
    Transform& t = go->GetTransform();
    Tweens::NewSequence()
        .Append(Tweens::Move(t, {4.f, 0.f, 0.f}, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::Move(t, {4.f, 6.f, 0.f}, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2);
    world.RunFor(0.8);
    EXPECT_NEAR(t.Position().x, 4.f, 1e-5f);
    EXPECT_NEAR(t.Position().y, 3.6f, 1e-4f);
    // The second loop replays from the very start.
    world.RunFor(0.5);
    // At 1.3 s the second loop is 0.3 s in: x is 4 * 0.6 = 2.4, and y is back at 0 because the
    // first move replays from its original start.
    EXPECT_NEAR(t.Position().x, 2.4f, 1e-4f);
    EXPECT_EQ(t.Position().y, 0.f);
    world.RunFor(0.7);
    EXPECT_EQ(t.Position(), Vector3(4.f, 6.f, 0.f));
}

// With 0.5 s loops, 0.6 s is 0.1 s into the way back and 1.1 s is 0.1 s into the third loop. Four
// loops end on a backward one, so the value finishes at 0.
TEST_F(TweenSequenceTest, LoopingSequencesReplayCallbacksAndYoyoMirrors) {
    Tweens::NewSequence()
        .AppendCallback(Note("call"))
        .Append(TweenValue(1.f, 0.5f).SetEase(Ease::Linear))
        .SetLoops(4, LoopType::Yoyo)
        .OnStepComplete(Note("step"));
    world.RunFor(0.6);
    EXPECT_NEAR(value, 0.8f, 1e-4f);  // playing back
    world.RunFor(0.5);
    EXPECT_NEAR(value, 0.2f, 1e-4f);  // forward again
    world.RunFor(1.0);
    EXPECT_EQ(value, 0.f);
    EXPECT_EQ(CountOf("step"), 4);
    EXPECT_EQ(CountOf("call"), 2);  // once per forward pass

    events.clear();
    // Here the callback sits at the very end of the timeline, and the wrap to the next loop must
    // not skip it.
    Tweens::NewSequence().AppendInterval(0.1f).AppendCallback(Note("restart-call")).SetLoops(3);
    world.RunFor(1.0);
    EXPECT_EQ(CountOf("restart-call"), 3);
}

TEST_F(TweenSequenceTest, NestedSequenceAndKillingItsChildOnly) {
    float inner = 0.f, outer = 0.f;
    TweenHandle muted = TweenValue(1.f, 0.5f, &inner);
    // The same tween is still reachable through muted after it joins the inner sequence, which is
    // what allows it to be killed alone.
    SequenceHandle innerSeq = Tweens::NewSequence().Append(muted);
    Tweens::NewSequence()
        .Append(innerSeq)
        .Append(TweenValue(1.f, 0.5f, &outer))
        .OnComplete(Note("done"));
    world.RunFor(0.2);
    const float held = inner;
    muted.Kill();  // a child: muted, the sequence plays on
    // The killed child still takes up its 0.5 s, so outer plays from 0.5 to 1.0 s, and 1.2 s in
    // total is enough for "done".
    world.RunFor(1.0);
    EXPECT_EQ(inner, held);
    EXPECT_EQ(outer, 1.f);
    EXPECT_EQ(CountOf("done"), 1);
}

TEST_F(TweenSequenceTest, AddingAfterTheSequenceStartedIsRefused) {
    SequenceHandle s = Tweens::NewSequence().AppendInterval(1.f);
    world.Step();
    float late = 0.f;
    TweenHandle t = TweenValue(1.f, 0.5f, &late);
    // The refused tween stays independent and finishes by itself, and the sequence keeps its
    // length of 1 s instead of growing to 1.5 s.
    s.Append(t);
    world.RunFor(0.5);
    EXPECT_EQ(late, 1.f);  // played on its own
    EXPECT_NEAR(s.FullDuration(), 1.0, kEps);
}

TEST_F(TweenSequenceTest, KillingTheSequenceFromAChildCallback) {
    // Declared first because the child's callback captures it by reference and uses it only once
    // the sequence plays.
    SequenceHandle s;
    float a = 0.f, b = 0.f;
    s = Tweens::NewSequence()
            .Append(TweenValue(1.f, 0.2f, &a).OnComplete([&] { s.Kill(); }))
            .Append(TweenValue(1.f, 0.2f, &b))
            .OnComplete(Note("done"));
    world.RunFor(1.0);
    EXPECT_EQ(a, 1.f);
    EXPECT_EQ(b, 0.f);
    // "done" is the one name that could be logged here, so an empty log means the killed sequence
    // did not complete.
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(s.IsActive());
}

}  // namespace

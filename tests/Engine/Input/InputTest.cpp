/*
 * Feeds pointer, key and text events into Input's queue and checks what the following frames
 * report. Queueing changes nothing by itself: events are applied in order when the world steps,
 * and the state then holds for that whole frame. When a press and its release are queued together,
 * the release waits for the next frame and later events wait behind it, so game code polling once
 * a frame sees both. Input is static, so the fixture resets it before and after each test and
 * installs it on the test's own world.
 */
#include <thread>

#include <gtest/gtest.h>

#include "Engine/Core/Component.h"
#include "Engine/Device/Device.h"
#include "Engine/Input/Input.h"
#include "Engine/WorldFixture.h"

using namespace Engine;

namespace {

class InputTest : public EngineTest::WorldTest {
protected:
    InputTest() {
        Input::Reset();
        Input::Install(world);
    }
    ~InputTest() override { Input::Reset(); }

    // Looks a pointer up by its id, since its index in the list may differ from the id. Returns
    // null when no such pointer is listed, so tests assert on the result before using it.
    const Pointer* Find(int id) {
        for (const Pointer& p : Input::Pointers())
            if (p.Id == id)
                return &p;
        return nullptr;
    }
};

TEST_F(InputTest, PointerGoesThroughDownHeldMovedUpOneFrameEach) {
    Input::QueuePointerDown(0, {100.f, 200.f});
    world.Step();
    ASSERT_EQ(Input::PointerCount(), 1u);
    EXPECT_TRUE(Input::GetPointer(0).DownThisFrame());
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointerHeld());

    world.Step();  // no events: still held, no longer "down this frame"
    EXPECT_EQ(Input::GetPointer(0).Phase, PointerPhase::Stationary);
    EXPECT_FALSE(Input::GetPointerDown());

    Input::QueuePointerMove(0, {110.f, 200.f});
    Input::QueuePointerMove(0, {130.f, 190.f});
    world.Step();
    const Pointer& moved = Input::GetPointer(0);
    EXPECT_EQ(moved.Phase, PointerPhase::Moved);
    EXPECT_EQ(moved.Position, Vector2(130.f, 190.f));
    // Delta runs from the position of the frame before, (100, 200), to the last move, (130, 190).
    EXPECT_EQ(moved.Delta, Vector2(30.f, -10.f));  // both moves of the frame together
    EXPECT_EQ(moved.PressPosition, Vector2(100.f, 200.f));

    Input::QueuePointerUp(0, {131.f, 190.f});
    world.Step();
    // A lifted pointer stays listed for the frame of its release, so its last position can still
    // be read; the next step drops it.
    ASSERT_EQ(Input::PointerCount(), 1u);
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointerHeld());
    EXPECT_EQ(Input::PointerPosition(), Vector2(131.f, 190.f));

    world.Step();
    EXPECT_EQ(Input::PointerCount(), 0u);
    EXPECT_FALSE(Input::GetPointerUp());
}

TEST_F(InputTest, PressAndReleaseBetweenTwoFramesAreSeenOnSeparateFrames) {
    // Four events take three frames: the pointer's press, then its release together with the key's
    // press, then the key's release.
    Input::QueuePointerDown(0, {10.f, 10.f});
    Input::QueuePointerUp(0, {10.f, 10.f});
    Input::QueueKeyDown(KeyCode::Space);
    Input::QueueKeyUp(KeyCode::Space);
    world.Step();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_FALSE(Input::GetPointerUp());
    world.Step();
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));  // waited behind the pointer's release
    world.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(InputTest, StateStaysTheSameForTheWholeFrame) {
    // Reads the key on both sides of the queueing call, so a press applied at once would show in
    // SawDownAfter. Both fields are overwritten on every update and tell only about the latest
    // frame.
    struct Queuer : Component {
        bool SawDownBefore = false, SawDownAfter = false;
        void Update() override {
            SawDownBefore = Input::GetKeyDown(KeyCode::Escape);
            if (Time::FrameCount() == 2)
                Input::QueueKeyDown(KeyCode::Escape);
            SawDownAfter = Input::GetKeyDown(KeyCode::Escape);
        }
    };
    auto* q = GameObject::Create("q")->AddComponent<Queuer>();
    world.RunFrames(2);
    EXPECT_FALSE(q->SawDownAfter);  // queued during the frame: not applied yet
    world.Step();
    EXPECT_TRUE(q->SawDownBefore);
}

TEST_F(InputTest, WithMultiTouchOffOnlyTheFirstFingerCounts) {
    Input::SetMultiTouchEnabled(false);
    Input::QueuePointerDown(0, {1.f, 1.f});
    Input::QueuePointerDown(1, {2.f, 2.f});
    world.Step();
    EXPECT_EQ(Input::PointerCount(), 1u);
    EXPECT_EQ(Input::GetPointer(0).Id, 0);

    Input::QueuePointerUp(0, {1.f, 1.f});
    Input::QueuePointerMove(1, {3.f, 3.f});
    // The first step shows finger 0 being released and the second removes it. A count of 0 then
    // proves that finger 1 did not take its place, although it is still down and moving.
    world.Step();
    world.Step();
    EXPECT_EQ(Input::PointerCount(), 0u) << "the second finger stays ignored until lifted";

    // Lifting the ignored finger ends its exclusion, so the next press with the same id counts.
    // Both events fit in one frame because the release of an ignored finger changes no visible
    // state.
    Input::QueuePointerUp(1, {3.f, 3.f});
    Input::QueuePointerDown(1, {4.f, 4.f});
    world.Step();
    ASSERT_NE(Find(1), nullptr);
    EXPECT_TRUE(Find(1)->DownThisFrame());
}

TEST_F(InputTest, WithMultiTouchOnEveryFingerCounts) {
    // Multi-touch is on after the fixture's reset, even if an earlier test turned it off.
    ASSERT_TRUE(Input::MultiTouchEnabled());
    Input::QueuePointerDown(0, {1.f, 1.f});
    Input::QueuePointerDown(1, {2.f, 2.f});
    world.Step();
    EXPECT_EQ(Input::PointerCount(), 2u);
    EXPECT_EQ(Input::PrimaryPointer()->Id, 0);
}

TEST_F(InputTest, KeysAreHeldPressedAndReleasedPerFrame) {
    Input::QueueKeyDown(KeyCode::W);
    world.Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::AnyKey());
    // A repeat must not look like a new press, or actions bound to GetKeyDown would fire again
    // while the key is held.
    Input::QueueKeyDown(KeyCode::W);  // auto-repeat of a held key
    world.Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
    Input::QueueKeyUp(KeyCode::W);
    world.Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    world.Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::AnyKey());
}

TEST_F(InputTest, KeyAxisSumsHeldKeysAndNormalises) {
    // W and D add up to (1, 1), whose length is the square root of 2, so each part becomes about
    // 0.7071. Opposite keys add up to zero, which must stay zero and not be divided by its own
    // length.
    const float d = 1.f / std::sqrt(2.f);
    struct Case {
        std::vector<KeyCode> Held;
        Vector2 Expected;
    } cases[] = {
        {{}, {0.f, 0.f}},
        {{KeyCode::W}, {0.f, 1.f}},
        {{KeyCode::A}, {-1.f, 0.f}},
        {{KeyCode::W, KeyCode::D}, {d, d}},
        {{KeyCode::W, KeyCode::S}, {0.f, 0.f}},
        {{KeyCode::A, KeyCode::S, KeyCode::D}, {0.f, -1.f}},
        {{KeyCode::UpArrow}, {0.f, 0.f}},  // not a W/A/S/D key
    };
    for (const Case& c : cases) {
        // Drops the keys still held from the row before; without this they would add to the next
        // sum.
        Input::Reset();
        Input::Install(world);
        for (KeyCode k : c.Held)
            Input::QueueKeyDown(k);
        world.Step();
        const Vector2 axis = Input::KeyAxis();
        EXPECT_NEAR(axis.x, c.Expected.x, 1e-6f);
        EXPECT_NEAR(axis.y, c.Expected.y, 1e-6f);
    }
    Input::QueueKeyDown(KeyCode::UpArrow);
    world.Step();
    EXPECT_EQ(Input::KeyAxis(KeyAxisKeys::Arrows()), Vector2(0.f, 1.f));
}

TEST_F(InputTest, ReleaseAllCancelsPointersAndLiftsKeys) {
    Input::QueuePointerDown(0, {5.f, 5.f});
    Input::QueueKeyDown(KeyCode::D);
    world.Step();
    Input::QueueReleaseAll();
    world.Step();
    ASSERT_EQ(Input::PointerCount(), 1u);
    // The pointer ends as Canceled, so a handler can tell lost input from a finger that was really
    // lifted.
    EXPECT_EQ(Input::GetPointer(0).Phase, PointerPhase::Canceled);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
}

// Focus lost just after a press that no frame has applied yet: that press is lifted too, and so
// is a key pressed the same way.
TEST_F(InputTest, ReleaseAllAlsoLiftsPressesStillInTheQueue) {
    Input::QueuePointerDown(0, {5.f, 5.f});
    Input::QueueKeyDown(KeyCode::W);
    // Queued last, so it covers the two presses ahead of it. They show on the first frame, are
    // lifted on the second, and the pointer is gone on the third.
    Input::QueueReleaseAll();
    world.Step();
    ASSERT_NE(Find(0), nullptr);
    EXPECT_TRUE(Find(0)->DownThisFrame()) << "the press is seen first";
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    world.Step();
    ASSERT_NE(Find(0), nullptr);
    EXPECT_EQ(Find(0)->Phase, PointerPhase::Canceled);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    world.Step();
    EXPECT_EQ(Input::PointerCount(), 0u);
    EXPECT_FALSE(Input::AnyKey());
}

// Ten thousand taps and key presses in one frame are seen as the last of each within a few
// frames; what is held at the end of the flood is held, and nothing after it waits long.
TEST_F(InputTest, AFloodOfPressesIsSeenAsItsLastPressWithinAFewFrames) {
    // Each round queues four events, 10000 in all. Spreading every press and release over frames
    // of their own would take thousands of frames; the loop below allows six.
    for (int i = 0; i < 2500; ++i) {
        Input::QueuePointerDown(0, {1.f, static_cast<float>(i)});
        Input::QueuePointerUp(0, {1.f, static_cast<float>(i)});
        Input::QueueKeyDown(KeyCode::Space);
        Input::QueueKeyUp(KeyCode::Space);
    }
    Input::QueueKeyDown(KeyCode::D);  // pressed at the end of the flood: stays held
    Input::QueueText("after");
    int downs = 0, ups = 0;
    bool textSeen = false;
    for (int frame = 0; frame < 6; ++frame) {
        world.Step();
        downs += Input::GetPointerDown() ? 1 : 0;
        ups += Input::GetPointerUp() ? 1 : 0;
        textSeen = textSeen || Input::TextThisFrame() == "after";
    }
    EXPECT_TRUE(textSeen) << "events after the flood waited at most six frames";
    EXPECT_GE(downs, 1);
    EXPECT_LE(downs, 2);
    // Each press that was seen must have its release seen too, or the pointer would stay down
    // after the flood.
    EXPECT_EQ(downs, ups);
    EXPECT_EQ(Input::PointerCount(), 0u);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::D));
}

TEST_F(InputTest, EventsMayBeQueuedFromAnotherThread) {
    std::thread t([] {
        for (int i = 0; i < 100; ++i)
            Input::QueueText("x");
    });
    // Joining first guarantees that all 100 events are queued before the step, so one frame must
    // deliver the whole text.
    t.join();
    world.Step();
    EXPECT_EQ(Input::TextThisFrame(), std::string(100, 'x'));
    world.Step();
    EXPECT_EQ(Input::TextThisFrame(), "");
}

TEST_F(InputTest, ScreenSizeAndTopLeftConversion) {
    Device::SetScreenSize(540, 960);
    EXPECT_EQ(Input::ScreenSize(), Vector2(540.f, 960.f));
    // Flips y against the given height: 960 - 0 = 960, so the top edge has the largest y. x stays
    // as it is.
    EXPECT_EQ(Input::ScreenPointFromTopLeft({10.f, 0.f}, 960), Vector2(10.f, 960.f));
    Device::Reset();
}

}  // namespace

/*
 * Drives an on-screen stick with simulated fingers and checks the direction it reports, where its
 * graphics are placed, and how often it announces a press or a release. The fixture builds an
 * invisible zone holding a background and a handle, and connects counters to the down and up
 * events. Finger positions are in pixels and handle positions in canvas units, with two units to a
 * pixel. A press places the stick, moves steer it, and a lift, a forced release or a deactivation
 * ends it once and resets the direction.
 */
#include <gtest/gtest.h>

#include "Engine/UI/FloatingJoystick.h"
#include "Engine/UI/UiFixture.h"

using namespace Engine;

namespace {

// A joystick over the lower half of a half-size screen (540 x 960 pixels, 0.5 pixels per canvas
// unit), radius 100 units = 50 pixels.
class FloatingJoystickTest : public EngineTest::UiTest {
protected:
    FloatingJoystickTest() {
        Device::SetScreenSize(540, 960);
        GameObject* zone = GameObject::Create("joystick", &canvas->GetTransform());
        auto* zoneRect = zone->AddComponent<RectTransform>();
        // Anchored to the full width and the lower half, with no size of its own, so the zone
        // follows the screen: here it reaches up to y = 480 pixels.
        zoneRect->SetAnchors({0.f, 0.f}, {1.f, 0.5f});
        zoneRect->SetSizeDelta({0.f, 0.f});
        // The image draws nothing visible but gives the zone a surface for pointers to hit.
        zone->AddComponent<Image>()->SetColor(Color::Clear());
        background = Widget("background", {0, 0}, {200, 200}, &zone->GetTransform());
        handle = Widget("handle", {0, 0}, {80, 80}, &background->GetTransform());
        // Anchored to the middle of the background, so an anchored position of zero means the
        // stick is at rest.
        handle->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        joystick = zone->AddComponent<FloatingJoystick>();
        joystick->SetBackground(background);
        joystick->SetHandle(handle);
        joystick->SetRadius(100.f);
        joystick->OnPointerDownEvent().AddListener([this](const PointerEventData&) { ++downs; });
        joystick->OnPointerUpEvent().AddListener([this](const PointerEventData&) { ++ups; });
    }
    // The world outlives this fixture's members, and a joystick held at the end releases (and
    // reports it) when the world destroys it.
    ~FloatingJoystickTest() override {
        joystick->OnPointerDownEvent().RemoveAllListeners();
        joystick->OnPointerUpEvent().RemoveAllListeners();
    }

    void ExpectDirection(Vector2 expected) {
        EXPECT_NEAR(joystick->Direction().x, expected.x, 1e-5f);
        EXPECT_NEAR(joystick->Direction().y, expected.y, 1e-5f);
    }
    bool Shown() const { return background->GetGameObject().ActiveSelf(); }

    // Has to match the size given to Device in the constructor, or the rects measured here would
    // not line up with the finger positions.
    const Vector2 screen{540.f, 960.f};
    RectTransform* background = nullptr;
    RectTransform* handle = nullptr;
    FloatingJoystick* joystick = nullptr;
    // Counted by the listeners from the constructor, so one press reported twice would show up as
    // 2.
    int downs = 0, ups = 0;
};

TEST_F(FloatingJoystickTest, AppearsUnderTheFingerAndReportsAClampedDirection) {
    EXPECT_FALSE(Shown());
    // The base is centred under this point, so the later offsets are measured from (100, 200).
    Down({100, 200});
    EXPECT_TRUE(Shown());
    EXPECT_EQ(downs, 1);
    const Rect bg = background->ScreenRect(screen);
    EXPECT_NEAR(bg.Center().x, 100.f, 1e-3f);
    EXPECT_NEAR(bg.Center().y, 200.f, 1e-3f);
    ExpectDirection({0, 0});

    struct Case {
        Vector2 Finger;
        Vector2 Direction;
        Vector2 Handle;  // anchored position, canvas units
    } cases[] = {
        {{125, 200}, {0.5f, 0}, {50, 0}},
        {{100, 150}, {0, -1}, {0, -100}},
        {{400, 200}, {1, 0}, {100, 0}},  // far outside the radius: clamped
        {{70, 240}, {-0.6f, 0.8f}, {-60, 80}},
        {{400, 600}, {0.6f, 0.8f}, {60, 80}},  // outside the zone: still followed
    };
    // The direction is the finger's offset divided by 50 pixels and limited to length 1. (70, 240)
    // is off by (-30, 40), giving (-0.6, 0.8), and (400, 600) is off by (300, 400), which is cut
    // from length 500 to (0.6, 0.8). The handle is the direction times 100 units.
    for (const Case& c : cases) {
        Move(c.Finger);
        ExpectDirection(c.Direction);
        EXPECT_NEAR(joystick->Horizontal(), c.Direction.x, 1e-5f);
        EXPECT_NEAR(joystick->Vertical(), c.Direction.y, 1e-5f);
        EXPECT_NEAR(handle->AnchoredPosition().x, c.Handle.x, 1e-3f);
        EXPECT_NEAR(handle->AnchoredPosition().y, c.Handle.y, 1e-3f);
        // The small allowance covers float rounding when a long offset is scaled back to length 1.
        EXPECT_LE(glm::length(joystick->Direction()), 1.f + 1e-6f);
    }
    EXPECT_NEAR(background->ScreenRect(screen).Center().x, 100.f, 1e-3f) << "the base stays put";
}

TEST_F(FloatingJoystickTest, LiftingHidesItAndZeroesTheDirection) {
    Down({100, 200});
    Move({150, 200});
    Up({150, 200});
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(joystick->IsHeld());
    ExpectDirection({0, 0});
    EXPECT_EQ(handle->AnchoredPosition(), Vector2(0.f));
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);

    Down({300, 100});  // a new press places it again
    EXPECT_NEAR(background->ScreenRect(screen).Center().x, 300.f, 1e-3f);
}

TEST_F(FloatingJoystickTest, ForcedReleaseActsAsALiftAndIgnoresTheRestOfThatPress) {
    Down({100, 200});
    Move({150, 200});
    // Ends the press from code while the finger is still down, and reports the same up event as a
    // lift.
    joystick->Release();
    EXPECT_EQ(ups, 1);
    EXPECT_FALSE(Shown());
    ExpectDirection({0, 0});
    // The finger is still on the screen, but its remaining moves and its lift belong to a press
    // that is over. They must neither steer nor add a second up.
    Move({100, 250});
    Up({100, 250});
    EXPECT_EQ(ups, 1);
    ExpectDirection({0, 0});
    joystick->Release();  // nothing held: no event
    EXPECT_EQ(ups, 1);
}

TEST_F(FloatingJoystickTest, DeactivatingWhileHeldReleases) {
    Down({100, 200});
    Move({150, 200});
    // Deactivation has to end the press by itself, because the lift below arrives while the
    // joystick is inactive.
    joystick->GetGameObject().SetActive(false);
    EXPECT_EQ(ups, 1);
    ExpectDirection({0, 0});
    Up({150, 200});
    joystick->GetGameObject().SetActive(true);
    EXPECT_FALSE(Shown());
    // A new press is accepted, so nothing of the interrupted one is left behind to block it.
    Down({100, 200});
    EXPECT_EQ(downs, 2);
}

TEST_F(FloatingJoystickTest, TouchesOutsideTheZoneOrOnAButtonAboveDoNotStartIt) {
    Down({270, 800});  // upper half
    EXPECT_EQ(downs, 0);
    Up({270, 800});
    // Created after the zone and therefore above it. It covers 245 to 295 by 75 to 125 pixels, so
    // the finger at (270, 100) lands on the button although it is also inside the zone.
    Button* zoom = MakeButton("zoom", {540, 200}, {100, 100});  // canvas units: 270, 100 pixels
    Down({270, 100});
    EXPECT_EQ(downs, 0);
    EXPECT_TRUE(zoom->IsPressed());
    EXPECT_FALSE(Shown());
}

TEST_F(FloatingJoystickTest, FedDirectionIsLimitedAndYieldsToTheFinger) {
    // A direction can also be set from code. Its length of 5 is cut to 1, giving (0.6, 0.8).
    joystick->SetDirection({3.f, 4.f});
    ExpectDirection({0.6f, 0.8f});
    Down({100, 200});
    // The press replaces the direction set before it, and the finger has not moved yet, so the
    // result is zero.
    ExpectDirection({0, 0});
    joystick->SetDirection({-1.f, 0.f});  // the keyboard does not override a finger
    ExpectDirection({0, 0});
}

TEST_F(FloatingJoystickTest, SecondFingerDoesNotTakeOverAHeldJoystick) {
    Down({100, 200}, 0);
    // Inside the zone as well, so only the rule that the first finger keeps the joystick can
    // reject it.
    Down({400, 300}, 1);
    Move({150, 200}, 0);
    Move({400, 250}, 1);
    // Finger 0 is 50 pixels to the right, a full radius. Had finger 1 been followed, y would not
    // be 0.
    ExpectDirection({1, 0});
    Up({400, 250}, 1);
    EXPECT_TRUE(joystick->IsHeld());
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 0);
}

TEST_F(FloatingJoystickTest, DeadZoneAndAxisOptions) {
    joystick->SetDeadZone(0.2f);
    Down({100, 200});
    // Five of 50 pixels is 0.1, below the dead zone of 0.2, so the reported direction is zero.
    Move({105, 200});  // 0.1 of the radius
    ExpectDirection({0, 0});
    EXPECT_NEAR(handle->AnchoredPosition().x, 10.f, 1e-3f) << "the handle still follows";
    joystick->SetAxes(JoystickAxes::Horizontal);
    Move({130, 240});
    // The finger is off by (30, 40), which is (0.6, 0.8). The vertical part is dropped and x stays
    // 0.6 instead of being stretched to 1.
    ExpectDirection({0.6f, 0});
}

}  // namespace

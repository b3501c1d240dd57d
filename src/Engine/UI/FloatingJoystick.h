#pragma once
// An on-screen joystick that appears where the finger goes down.
//
// Its object is the touch zone: give it a RectTransform and a raycast-target graphic (a clear
// Image) over the area that should take touches; widgets above it (buttons) keep their touches.
// Background and Handle are widgets below it: the handle a child of the background, anchored at
// its centre. On a press in the zone the background is placed with its pivot under the finger and
// shown; while the finger is held the handle follows it, clamped to Radius (canvas units) from the
// centre; on release (or Release()) the background hides and the direction is zero.
//
// Direction() is the finger's offset from the press point divided by Radius, of length at most 1
// (below DeadZone: zero; with an axis option, the other axis is zero). The pointer down and up
// events (each press gets exactly one of each) let the game add rules on top, e.g. a start on the
// first touch. SetDirection feeds a direction from elsewhere (the keyboard) while no finger holds
// it.
#include <optional>

#include "Engine/Core/Component.h"
#include "Engine/Math/Vector.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UiEvent.h"

namespace Engine {

enum class JoystickAxes { Both, Horizontal, Vertical };

class FloatingJoystick : public Component, public PointerHandler {
public:
    RectTransform* Background() const { return _background.Get(); }
    void SetBackground(RectTransform* background);
    RectTransform* Handle() const { return _handle.Get(); }
    void SetHandle(RectTransform* handle) { _handle = handle; }
    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }
    // Offsets shorter than this fraction of the radius give a zero direction.
    float DeadZone() const { return _deadZone; }
    void SetDeadZone(float deadZone) { _deadZone = deadZone; }
    JoystickAxes Axes() const { return _axes; }
    void SetAxes(JoystickAxes axes) { _axes = axes; }

    Vector2 Direction() const { return _direction; }
    float Horizontal() const { return _direction.x; }
    float Vertical() const { return _direction.y; }
    bool IsHeld() const { return _pointerId.has_value(); }

    // Ignored while a finger holds the joystick; limited to length 1.
    void SetDirection(Vector2 direction);
    // As if the finger were lifted (the up event fires when one was down), then hides the
    // background. Later moves and the lift of that finger are ignored.
    void Release();

    UiEvent<const PointerEventData&>& OnPointerDownEvent() { return _onDown; }
    UiEvent<const PointerEventData&>& OnPointerUpEvent() { return _onUp; }

    void OnPointerDown(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Follow(const PointerEventData& event);
    void Hide();

    Ref<RectTransform> _background;
    Ref<RectTransform> _handle;
    float _radius = 150.f;
    float _deadZone = 0.f;
    JoystickAxes _axes = JoystickAxes::Both;
    Vector2 _direction{0.f};
    std::optional<int> _pointerId;
    PointerEventData _last;
    UiEvent<const PointerEventData&> _onDown;
    UiEvent<const PointerEventData&> _onUp;
};

}  // namespace Engine

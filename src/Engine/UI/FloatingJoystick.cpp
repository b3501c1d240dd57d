/*
 * Turns one finger's drag into a direction of length 0 to 1 and moves the joystick's graphics
 * along. The first pointer down claims the stick through _pointerId; other pointers are ignored
 * until Release clears it. Release serves both pointer up and disabling, so the direction never
 * stays set after either.
 */
#include "Engine/UI/FloatingJoystick.h"

#include <cmath>

#include "Engine/Core/GameObject.h"
#include "Engine/UI/Canvas.h"

namespace Engine {

namespace {

// Shorter vectors keep their length, so a half-way push stays half strength.
Vector2 LimitLength(Vector2 v) {
    const float length = glm::length(v);
    return length > 1.f ? v / length : v;
}

}  // namespace

void FloatingJoystick::SetBackground(RectTransform* background) {
    _background = background;
    if (background && !_pointerId)
        background->GetGameObject().SetActive(false);
}

void FloatingJoystick::SetDirection(Vector2 direction) {
    // A held stick wins over a direction set from code.
    if (_pointerId)
        return;
    if (std::isnan(direction.x) || std::isnan(direction.y))
        direction = Vector2(0.f);
    _direction = LimitLength(direction);
}

void FloatingJoystick::OnPointerDown(const PointerEventData& event) {
    if (_pointerId)
        return;  // one finger at a time
    _pointerId = event.PointerId;
    _last = event;
    if (RectTransform* bg = _background.Get()) {
        bg->PlaceAtScreenPoint(event.PressPosition, event.ScreenSize);
        bg->GetGameObject().SetActive(true);
    }
    // Runs before _onDown, so listeners already read this press's direction.
    Follow(event);
    _onDown.Invoke(event);
}

void FloatingJoystick::OnDrag(const PointerEventData& event) {
    if (_pointerId != event.PointerId)
        return;
    _last = event;
    Follow(event);
}

void FloatingJoystick::OnPointerUp(const PointerEventData& event) {
    if (_pointerId != event.PointerId)
        return;
    _last = event;
    Release();
}

void FloatingJoystick::Release() {
    // Read before the reset, so _onUp fires once per press and not when an idle joystick is
    // disabled.
    const bool wasHeld = _pointerId.has_value();
    _pointerId.reset();
    _direction = Vector2(0.f);
    Hide();
    if (wasHeld)
        _onUp.Invoke(_last);
}

void FloatingJoystick::Follow(const PointerEventData& event) {
    const Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>();
    const float scale = canvas ? canvas->ScaleFactor(event.ScreenSize) : 1.f;
    Vector2 offset = (event.Position - event.PressPosition) / scale;  // canvas units
    if (_axes == JoystickAxes::Horizontal)
        offset.y = 0.f;
    if (_axes == JoystickAxes::Vertical)
        offset.x = 0.f;
    // With scale 2 and radius 100, a 100 pixel drag is 50 units, so the stick is 0.5. A radius of
    // zero or less gives no direction.
    const Vector2 stick = _radius > 0.f ? LimitLength(offset / _radius) : Vector2(0.f);
    // The dead zone only silences the direction; the handle still follows the finger.
    _direction = glm::length(stick) < _deadZone ? Vector2(0.f) : stick;
    if (RectTransform* handle = _handle.Get())
        handle->SetAnchoredPosition(stick * _radius);
}

void FloatingJoystick::Hide() {
    if (RectTransform* handle = _handle.Get())
        handle->SetAnchoredPosition(Vector2(0.f));
    if (RectTransform* bg = _background.Get())
        bg->GetGameObject().SetActive(false);
}

void FloatingJoystick::OnEnable() {
    if (!_pointerId)
        Hide();
}

void FloatingJoystick::OnDisable() {
    Release();
}

}  // namespace Engine

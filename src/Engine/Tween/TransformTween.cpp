/*
 * Blends a transform's position, scale or rotation from a start value to an end value, either
 * directly or along jump arcs. The constructors only store the goal and register the transform as
 * the tween's target, which the manager checks before each step. Tween::Goto calls Startup once
 * when the delay has passed, so the start is wherever the transform is at that moment. From then
 * on each render calls Apply, which writes the blended value in the same space the start was read
 * from.
 */
#include "Engine/Tween/TransformTween.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/GameObject.h"
#include "Engine/Tween/ValueTween.h"

namespace Engine {

namespace {

// The end angle moved by whole turns to within half a turn of the start.
float NearestTurn(float start, float end) {
    // std::remainder rounds to the nearest whole turn, so delta lies in -180..180. From 350 to 10
    // the difference is -340, delta is 20 and the result 370: 20 degrees forward, not 340 back.
    const float delta = std::remainder(end - start, 360.f);
    return start + delta;
}

}  // namespace

TransformTween::TransformTween(Transform& transform, TransformProperty property, const Vector3& end,
                               float duration, RotateMode mode)
    : _transform(&transform), _property(property), _mode(mode), _end(end) {
    _duration = duration;
    _target = TweenTarget(transform);
}

Vector3 TransformTween::Read() const {
    switch (_property) {
        case TransformProperty::Position:
            return _transform->Position();
        case TransformProperty::LocalPosition:
            return _transform->LocalPosition();
        case TransformProperty::LocalScale:
            return _transform->LocalScale();
        case TransformProperty::Rotation:
            return _transform->EulerAngles();
        case TransformProperty::LocalRotation:
            return _transform->LocalEulerAngles();
    }
    return {};
}

void TransformTween::Startup() {
    _start = Read();
    const bool rotation =
        _property == TransformProperty::Rotation || _property == TransformProperty::LocalRotation;
    // Rewrites _end in place, which needs _start to be read first. Positions and scales must not
    // wrap, so only rotations come here.
    if (rotation && _mode == RotateMode::Shortest)
        for (int i = 0; i < 3; ++i)
            _end[i] = NearestTurn(_start[i], _end[i]);
}

void TransformTween::Apply(float eased, float /*linear*/) {
    const Vector3 value = Mix(_start, _end, eased);
    switch (_property) {
        case TransformProperty::Position:
            _transform->SetPosition(value);
            break;
        case TransformProperty::LocalPosition:
            _transform->SetLocalPosition(value);
            break;
        case TransformProperty::LocalScale:
            _transform->SetLocalScale(value);
            break;
        case TransformProperty::Rotation:
            _transform->SetEulerAngles(value);
            break;
        case TransformProperty::LocalRotation:
            _transform->SetLocalEulerAngles(value);
            break;
    }
}

// At least one jump is kept, so a count of 0 or less still gives one arc.
JumpTween::JumpTween(Transform& transform, bool local, const Vector3& end, float power, int jumps,
                     float duration, bool snapping)
    : _transform(&transform),
      _end(end),
      _power(power),
      _jumps(std::max(1, jumps)),
      _local(local),
      _snapping(snapping) {
    _duration = duration;
    _target = TweenTarget(transform);
}

void JumpTween::Startup() {
    _start = _local ? _transform->LocalPosition() : _transform->Position();
}

// The ground track uses eased progress, the arc linear progress. With 2 jumps and power 3, linear
// 0.25 gives u = 0.5 and a lift of 3 * 4 * 0.25 = 3. At linear 1, u is 0 again, so the last jump
// lands on the end.
void JumpTween::Apply(float eased, float linear) {
    Vector3 value = Mix(_start, _end, eased);
    // Progress within the current jump; 4u(1-u) is 0 at both feet and 1 at the top.
    const float jumps = linear * static_cast<float>(_jumps);
    const float u = jumps - std::floor(jumps);
    value.y += _power * 4.f * u * (1.f - u);
    // Rounding comes after the lift is added, so the height snaps too.
    if (_snapping)
        for (int i = 0; i < 3; ++i)
            value[i] = static_cast<float>(RoundHalfToEven(value[i]));
    if (_local)
        _transform->SetLocalPosition(value);
    else
        _transform->SetPosition(value);
}

}  // namespace Engine

/*
 * Turns the tween shortcuts into calls on the current world's TweenManager and keeps no state of
 * its own. Transform shortcuts go through Property or create a JumpTween, value shortcuts go
 * through Value, and the rest forward their arguments unchanged. The manager owns the new tween;
 * the caller gets only a handle to set it up or stop it.
 */
#include "Engine/Tween/Tweens.h"

#include "Engine/Loop/World.h"
#include "Engine/Tween/TweenManager.h"
#include "Engine/Tween/ValueTween.h"

namespace Engine::Tweens {

namespace {

// Looked up on every call rather than cached, so after a world change the shortcuts act on the new
// world's tweens.
TweenManager& Manager() {
    return World::Current().Tweens();
}

// Move and scale callers leave mode at its default; only the two rotation shortcuts pass one.
TweenHandle Property(Transform& transform, TransformProperty property, const Vector3& end,
                     float duration, RotateMode mode = RotateMode::Shortest) {
    return Manager().Create<TransformTween>(transform, property, end, duration, mode);
}

// ValueTween's constructor takes no target, so it is attached through the handle after creation.
// The default empty target carries no life token, so such a tween does not notice when an object
// its setter uses is destroyed; pass the owner as target for that.
template <class T>
TweenHandle Value(std::function<T()> getter, std::function<void(T)> setter, const T& end,
                  float duration, TweenTarget target) {
    return Manager()
        .Create<ValueTween<T>>(std::move(getter), std::move(setter), end, duration)
        .SetTarget(std::move(target));
}

}  // namespace

TweenHandle Move(Transform& transform, const Vector3& end, float duration) {
    return Property(transform, TransformProperty::Position, end, duration);
}

TweenHandle LocalMove(Transform& transform, const Vector3& end, float duration) {
    return Property(transform, TransformProperty::LocalPosition, end, duration);
}

TweenHandle Scale(Transform& transform, const Vector3& end, float duration) {
    return Property(transform, TransformProperty::LocalScale, end, duration);
}

// The factor is spread over all three axes: 1.2 scales to (1.2, 1.2, 1.2).
TweenHandle Scale(Transform& transform, float end, float duration) {
    return Scale(transform, Vector3(end), duration);
}

TweenHandle Rotate(Transform& transform, const Vector3& end, float duration, RotateMode mode) {
    return Property(transform, TransformProperty::Rotation, end, duration, mode);
}

TweenHandle LocalRotate(Transform& transform, const Vector3& end, float duration, RotateMode mode) {
    return Property(transform, TransformProperty::LocalRotation, end, duration, mode);
}

TweenHandle Jump(Transform& transform, const Vector3& end, float power, int jumps, float duration,
                 bool snapping) {
    // The second argument is the only difference from LocalJump, which passes true.
    return Manager().Create<JumpTween>(transform, false, end, power, jumps, duration, snapping);
}

TweenHandle LocalJump(Transform& transform, const Vector3& end, float power, int jumps,
                      float duration, bool snapping) {
    return Manager().Create<JumpTween>(transform, true, end, power, jumps, duration, snapping);
}

TweenHandle FloatTo(std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration, TweenTarget target) {
    return Value<float>(std::move(getter), std::move(setter), end, duration, std::move(target));
}

TweenHandle IntTo(std::function<int()> getter, std::function<void(int)> setter, int end,
                  float duration, TweenTarget target) {
    // Mix rounds each written value, not the progress: from 0 to 5 at eased 0.5 the exact 2.5 is
    // written as 2.
    return Value<int>(std::move(getter), std::move(setter), end, duration, std::move(target));
}

TweenHandle Vector3To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                      const Vector3& end, float duration, TweenTarget target) {
    return Value<Vector3>(std::move(getter), std::move(setter), end, duration, std::move(target));
}

TweenHandle ColorTo(std::function<Color()> getter, std::function<void(Color)> setter,
                    const Color& end, float duration, TweenTarget target) {
    return Value<Color>(std::move(getter), std::move(setter), end, duration, std::move(target));
}

SequenceHandle NewSequence() {
    return Manager().CreateSequence();
}

TweenHandle DelayedCall(float delay, std::function<void()> call, bool ignoreTimeScale) {
    return Manager().DelayedCall(delay, std::move(call), ignoreTimeScale);
}

int Kill(const TweenTarget& target, bool complete) {
    return Manager().Kill(target, complete);
}
void KillAll(bool complete) {
    Manager().KillAll(complete);
}
bool IsTweening(const TweenTarget& target) {
    return Manager().IsTweening(target);
}

}  // namespace Engine::Tweens

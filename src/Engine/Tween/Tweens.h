#pragma once
// The tween shortcuts game code uses. Each creates a playing tween in the current world's
// TweenManager (see there for the timing rule) and returns its handle; set it up by chaining:
//
//   Tweens::Move(transform, target, 0.5f).SetEase(Ease::InOutSine).OnComplete([] { ... });
//   Tweens::NewSequence().Append(Tweens::Scale(t, 1.2f, 0.1f)).Append(Tweens::Scale(t, 1.f, 0.1f));
//
// Defaults: ease out-quad (sequences: linear), one loop, no delay, game time; delayed calls run
// in real time. Transform tweens have the transform as target (killed with Kill(transform), and
// silently when its object is destroyed); value tweens take the target to report.
#include <functional>

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector.h"
#include "Engine/Tween/Ease.h"
#include "Engine/Tween/TransformTween.h"
#include "Engine/Tween/TweenHandle.h"
#include "Engine/Tween/TweenTarget.h"

namespace Engine {

class Transform;

namespace Tweens {

// Transform shortcuts; start values are read when the tween starts (after its delay).
TweenHandle Move(Transform& transform, const Vector3& end, float duration);
TweenHandle LocalMove(Transform& transform, const Vector3& end, float duration);
TweenHandle Scale(Transform& transform, const Vector3& end, float duration);
TweenHandle Scale(Transform& transform, float end, float duration);  // uniform
// Euler angles in degrees.
TweenHandle Rotate(Transform& transform, const Vector3& end, float duration,
                   RotateMode mode = RotateMode::Shortest);
TweenHandle LocalRotate(Transform& transform, const Vector3& end, float duration,
                        RotateMode mode = RotateMode::Shortest);
// jumps arcs of height power to end; with snapping the position is rounded to integers.
TweenHandle Jump(Transform& transform, const Vector3& end, float power, int jumps, float duration,
                 bool snapping = false);
TweenHandle LocalJump(Transform& transform, const Vector3& end, float power, int jumps,
                      float duration, bool snapping = false);

// Values through a getter (read at the start) and a setter (written every update).
TweenHandle FloatTo(std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration, TweenTarget target = {});
// Rounded to the nearest integer, halves to even.
TweenHandle IntTo(std::function<int()> getter, std::function<void(int)> setter, int end,
                  float duration, TweenTarget target = {});
TweenHandle Vector3To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                      const Vector3& end, float duration, TweenTarget target = {});
TweenHandle ColorTo(std::function<Color()> getter, std::function<void(Color)> setter,
                    const Color& end, float duration, TweenTarget target = {});

SequenceHandle NewSequence();
// Calls call after delay seconds; real time unless ignoreTimeScale is false. Give it a target
// (SetTarget) to cancel it with Kill.
TweenHandle DelayedCall(float delay, std::function<void()> call, bool ignoreTimeScale = true);

// Kills the tweens of a target without their completion callbacks (with complete: after jumping
// to their end and running them). Returns how many were killed.
int Kill(const TweenTarget& target, bool complete = false);
void KillAll(bool complete = false);
bool IsTweening(const TweenTarget& target);

}  // namespace Tweens
}  // namespace Engine

#pragma once
// Tweens of a transform: position (world or local), local scale, rotation as Euler degrees
// (world or local), and jump arcs. They write the transform directly (no callbacks), so that
// thousands of them stay cheap.
#include "Engine/Math/Vector.h"
#include "Engine/Tween/Tween.h"

namespace Engine {

class Transform;

enum class TransformProperty { Position, LocalPosition, LocalScale, Rotation, LocalRotation };

enum class RotateMode {
    Shortest,  // each Euler angle turns by at most 180 degrees to its end
    Exact,     // the Euler angles are interpolated as given: 0 -> 720 makes two turns
};

class TransformTween final : public Tween {
public:
    TransformTween(Transform& transform, TransformProperty property, const Vector3& end,
                   float duration, RotateMode mode = RotateMode::Shortest);

protected:
    void Startup() override;
    void Apply(float eased, float linear) override;

private:
    Vector3 Read() const;

    Transform* _transform;
    TransformProperty _property;
    RotateMode _mode;
    Vector3 _start{0.f};
    Vector3 _end;
};

// Moves to end along jumps arcs: the ground track follows the ease, each arc rises power above
// it at its middle (a parabola in time). With snapping every coordinate is rounded to an integer.
class JumpTween final : public Tween {
public:
    JumpTween(Transform& transform, bool local, const Vector3& end, float power, int jumps,
              float duration, bool snapping);

protected:
    void Startup() override;
    void Apply(float eased, float linear) override;

private:
    Transform* _transform;
    Vector3 _start{0.f};
    Vector3 _end;
    float _power;
    int _jumps;
    bool _local;
    bool _snapping;
};

}  // namespace Engine

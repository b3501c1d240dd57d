#pragma once
// Easing curves: map the linear progress of a tween (0 at its start, 1 at its end) to the eased
// progress that is applied to its value. Every curve gives exactly 0 at 0 and 1 at 1; back and
// bounce leave [0, 1] in between.
namespace Engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased progress at linear progress t (clamped to [0, 1]).
float Evaluate(Ease ease, float t);

}  // namespace Engine

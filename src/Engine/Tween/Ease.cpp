/*
 * Computes eased progress with one closed formula per curve and keeps no state. Evaluate settles
 * both ends first, so the formulas only see progress strictly between 0 and 1. The in-out curves
 * join two scaled halves at 0.5, and the bounce curves are all built from OutBounce.
 */
#include "Engine/Tween/Ease.h"

#include <cmath>
#include <numbers>

namespace Engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;             // overshoot of the back curves (about 10%)
constexpr float kBackInOut = kBack * 1.525f;  // the same overshoot for each half

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d)
        return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // The early returns also make the ends exact where a formula is not: OutExpo at 1 would give 1
    // - 1/1024.
    if (t <= 0.f)
        return 0.f;
    if (t >= 1.f)
        return 1.f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return 0.5f * (1.f - std::cos(t * kPi));
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.f - t);
        case Ease::InOutQuad: {
            if (t < 0.5f)
                return 2.f * t * t;
            // u runs from 1 down to 0 over the second half, so at t = 0.75 it is 0.5 and the
            // result is 0.875.
            const float u = 2.f - 2.f * t;
            return 1.f - 0.5f * u * u;
        }
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.f - t;
            return 1.f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f)
                return 4.f * t * t * t;
            const float u = 2.f - 2.f * t;
            return 1.f - 0.5f * u * u * u;
        }
        case Ease::InExpo:
            return std::exp2(10.f * t - 10.f);
        case Ease::OutExpo:
            return 1.f - std::exp2(-10.f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? 0.5f * std::exp2(20.f * t - 10.f)
                            : 1.f - 0.5f * std::exp2(-20.f * t + 10.f);
        case Ease::InBack:
            // Negative until t reaches kBack / (kBack + 1), about 0.63, which is the pull back
            // before the move.
            return t * t * ((kBack + 1.f) * t - kBack);
        case Ease::OutBack: {
            const float u = t - 1.f;
            return 1.f + u * u * ((kBack + 1.f) * u + kBack);
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                const float u = 2.f * t;
                return 0.5f * u * u * ((kBackInOut + 1.f) * u - kBackInOut);
            }
            const float u = 2.f * t - 2.f;
            return 0.5f * (u * u * ((kBackInOut + 1.f) * u + kBackInOut) + 2.f);
        }
        case Ease::InBounce:
            // The in curve is the out curve turned round in both time and value.
            return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1.f - OutBounce(1.f - 2.f * t))
                            : 0.5f * (1.f + OutBounce(2.f * t - 1.f));
    }
    // Reached only by a value outside the enumerators, which is then treated as linear.
    return t;
}

}  // namespace Engine

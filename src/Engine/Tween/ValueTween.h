#pragma once
// Tweens of a plain value read and written through callbacks: float, int, Vector3 and Color.
// Widgets and cameras wrap these with a getter and a setter of their property.
#include <cmath>
#include <functional>

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector.h"
#include "Engine/Tween/Tween.h"

namespace Engine {

// Nearest integer, halves to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2).
inline double RoundHalfToEven(double value) {
    const double floor = std::floor(value);
    const double rest = value - floor;
    if (rest > 0.5)
        return floor + 1.0;
    if (rest < 0.5)
        return floor;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

// Interpolation that gives exactly a at 0 and exactly b at 1.
inline float Mix(float a, float b, float t) {
    return a * (1.f - t) + b * t;
}
inline Vector3 Mix(const Vector3& a, const Vector3& b, float t) {
    return a * (1.f - t) + b * t;
}
inline Color Mix(const Color& a, const Color& b, float t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}
inline int Mix(int a, int b, float t) {
    const double exact = static_cast<double>(a) * (1.0 - t) + static_cast<double>(b) * t;
    return static_cast<int>(RoundHalfToEven(exact));
}

template <class T>
class ValueTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    ValueTween(Getter getter, Setter setter, T end, float duration)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(end) {
        _duration = duration;
    }

protected:
    void Startup() override {
        if (_getter)
            _start = _getter();
    }
    void Apply(float eased, float /*linear*/) override {
        if (_setter)
            _setter(Mix(_start, _end, eased));
    }

private:
    Getter _getter;
    Setter _setter;
    T _start{};
    T _end;
};

// A tween that only waits: a gap or a delayed call (its completion callback).
class WaitTween final : public Tween {
public:
    explicit WaitTween(float duration) {
        _duration = duration;
        _ease = Ease::Linear;
    }
};

}  // namespace Engine

#pragma once
// An RGBA colour with float channels in [0, 1].

namespace Engine {

struct Color {
    float r = 0.f, g = 0.f, b = 0.f, a = 1.f;

    friend bool operator==(const Color&, const Color&) = default;
    static constexpr Color White() { return {1.f, 1.f, 1.f, 1.f}; }
    static constexpr Color Black() { return {0.f, 0.f, 0.f, 1.f}; }
    static constexpr Color Clear() { return {0.f, 0.f, 0.f, 0.f}; }
};

// Channel-wise linear interpolation, t not clamped.
constexpr Color LerpUnclamped(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace Engine

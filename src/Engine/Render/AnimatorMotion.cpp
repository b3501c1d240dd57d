/*
 * Turns the name of an animation state and the time spent in it into a transform, with no state
 * kept between calls. AnimatorMotion reads the values from an animator and passes them to
 * StateMotion, which picks a motion by name prefix. Landing and walking run on seconds, dying and
 * attacking on normalized time.
 */
#include "Engine/Render/AnimatorMotion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "Engine/Animation/Animator.h"

namespace Engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

glm::mat4 Landing(float t) {
    // The fall takes 0.6 seconds and follows a square: at 0.3 seconds fall is 0.5 and the height
    // 1.5.
    const float fall = std::clamp(1.f - t / 0.6f, 0.f, 1.f);
    const float height = 6.f * fall * fall;
    // A short squash once it has touched down.
    const float after = std::clamp((t - 0.6f) / 0.3f, 0.f, 1.f);
    // The sine is zero at both ends, so the squash starts and ends at full height; halfway, at
    // 0.75 seconds, the height factor is 0.75.
    const float squash = fall > 0.f ? 1.f : 1.f - 0.25f * std::sin(after * kPi);
    const glm::mat4 m = glm::translate(glm::mat4(1.f), {0.f, height, 0.f});
    // Widening x and z by the inverse square root keeps the volume constant.
    return glm::scale(m, {1.f / std::sqrt(squash), squash, 1.f / std::sqrt(squash)});
}

glm::mat4 Walking(double t) {
    // Steps at 1.6 a second; the phase is taken in double so that a long walk keeps its pace.
    const float step = static_cast<float>(std::fmod(t * 1.6, 1.0)) * 2.f * kPi;
    const glm::mat4 m =
        glm::translate(glm::mat4(1.f), {0.f, 0.15f * std::abs(std::sin(step)), 0.f});
    return glm::rotate(m, 0.08f * std::sin(step), {0.f, 0.f, 1.f});
}

glm::mat4 Dying(float normalized) {
    const float k = std::clamp(normalized, 0.f, 1.f);
    // Fast at first, then slowing: k = 0.5 already gives 0.75 of the tilt and sinking.
    const float ease = 1.f - (1.f - k) * (1.f - k);
    const glm::mat4 m = glm::translate(glm::mat4(1.f), {0.f, -0.6f * ease, 0.f});
    return glm::rotate(m, -ease * kPi * 0.5f, {1.f, 0.f, 0.f});
}

glm::mat4 Attacking(float normalized) {
    const float k = std::sin(std::clamp(normalized, 0.f, 1.f) * kPi);
    const glm::mat4 m = glm::translate(glm::mat4(1.f), {0.f, 0.f, -0.8f * k});
    return glm::rotate(m, 0.35f * k, {1.f, 0.f, 0.f});
}

}  // namespace

glm::mat4 StateMotion(std::string_view state, double secondsInState, double normalizedTime) {
    // Landing, dying and attacking last about a second: their clamped times fit a float.
    const auto seconds = static_cast<float>(std::min(secondsInState, 10.0));
    const auto normalized = static_cast<float>(std::min(normalizedTime, 10.0));
    if (StartsWith(state, "Land"))
        return Landing(seconds);
    if (StartsWith(state, "Walk") || StartsWith(state, "Run") || StartsWith(state, "Move"))
        return Walking(secondsInState);
    if (StartsWith(state, "Death") || StartsWith(state, "Die"))
        return Dying(normalized);
    if (StartsWith(state, "Attack") || StartsWith(state, "Hit"))
        return Attacking(normalized);
    return glm::mat4(1.f);
}

glm::mat4 AnimatorMotion(const Animator& animator) {
    return StateMotion(animator.CurrentStateName(), animator.TimeInState(),
                       animator.NormalizedTime());
}

}  // namespace Engine

#pragma once
// Vectors and quaternions of the engine. The axes follow the game's convention: y is up, z is
// forward, x is right; angles given to the engine are degrees.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Quaternion = glm::quat;

inline constexpr Quaternion IdentityRotation() {
    return Quaternion(1.f, 0.f, 0.f, 0.f);
}

// Rotation from Euler angles in degrees, applied z first, then x, then y.
Quaternion Euler(const Vector3& degrees);
// Euler angles in degrees (each in [0, 360)) of a rotation, inverse of Euler.
Vector3 EulerAngles(const Quaternion& rotation);

}  // namespace Engine

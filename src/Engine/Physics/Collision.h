#pragma once
// What a collision callback is told: the other collider and where the two touch.
#include <vector>

#include "Engine/Math/Vector.h"

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    Vector3 Point{0.f};      // in world space, on the other collider's surface
    Vector3 Normal{0.f};     // unit, pointing from the other collider toward this one
    float Separation = 0.f;  // negative while the two overlap
};

struct Collision {
    Collider* Other = nullptr;
    // This body's velocity minus the other's (a missing body counts as still): for an enter as
    // the step began, for an exit as it ended.
    Vector3 RelativeVelocity{0.f};
    std::vector<ContactPoint> Contacts;  // empty for an exit

    Collider& GetCollider() const { return *Other; }
    GameObject& GetGameObject() const;
    // The other collider's body, or nullptr.
    Rigidbody* GetRigidbody() const;
};

}  // namespace Engine

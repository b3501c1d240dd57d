/*
 * Resolves the other side's object and body through Other, which must be set.
 */
#include "Engine/Physics/Collision.h"

#include "Engine/Physics/Collider.h"

namespace Engine {

GameObject& Collision::GetGameObject() const {
    return Other->GetGameObject();
}
Rigidbody* Collision::GetRigidbody() const {
    return Other->AttachedRigidbody();
}

}  // namespace Engine

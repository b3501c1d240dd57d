/*
 * Passes a collider's state changes on to PhysicsWorld. Enabling, disabling and trigger changes
 * rebind the whole object, not just this collider. A set _handle means it is being simulated;
 * without one, a shape change only drops the cached shape.
 */
#include "Engine/Physics/Collider.h"

#include <algorithm>

#include "Engine/Physics/BulletShape.h"
#include "Engine/Physics/PhysicsWorld.h"

namespace Engine {

Collider::Collider() = default;

Collider::~Collider() {
    if (_handle)
        if (PhysicsWorld* world = PhysicsWorld::Existing())
            world->Leave(*this);
    ForgetIgnores();
}

void Collider::SetIsTrigger(bool trigger) {
    if (_isTrigger == trigger)
        return;
    _isTrigger = trigger;
    if (_handle)
        PhysicsWorld::Current().Rebind(GetGameObject());
}

void Collider::OnEnable() {
    PhysicsWorld::Current().Rebind(GetGameObject());
}

void Collider::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Existing())
        world->Rebind(GetGameObject());
}

void Collider::OnDestroy() {
    ForgetIgnores();
}

void Collider::ShapeChanged() {
    if (_handle)
        PhysicsWorld::Current().ReplaceShape(*this);
    else
        _shape.reset();  // built when it next joins
}

// Pairs are held on both sides, so each partner must drop its pointer here or keep a dangling one.
void Collider::ForgetIgnores() {
    for (Collider* other : _ignored)
        std::erase(other->_ignored, this);
    _ignored.clear();
}

}  // namespace Engine

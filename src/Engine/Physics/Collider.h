#pragma once
// The base of 3D colliders. A collider takes part in the simulation while it is active and
// enabled. With a live Rigidbody on the same object it is that body's shape (the first such
// collider is; further colliders on the object follow the body without being simulated); without
// one it is static: it stays where its transform puts it (moving it is allowed, it simply does not
// respond). The shape follows the transform's lossy scale and its world position and rotation.
//
// A trigger collider (SetIsTrigger) lets everything pass and reports OnTriggerEnter/Exit instead
// of collisions. Two colliders interact only if at least one of them has a body; solid colliders
// collide only if at least one of them has a dynamic (non-kinematic) body.
#include <memory>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Math/Vector.h"

class btCollisionObject;

namespace Engine {

class Rigidbody;
class PhysicsWorld;
struct BulletShape;

class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    // The body this collider belongs to while it is in the simulation, or nullptr.
    Rigidbody* AttachedRigidbody() const { return _handle ? _attached : nullptr; }
    bool IsInSimulation() const { return _handle != nullptr; }

protected:
    Collider();
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Subclasses call this when a property of their shape changed.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    // The shape at this lossy scale, in the object's space (origin and rotation of the object).
    virtual std::unique_ptr<BulletShape> BuildShape(const Vector3& scale) const = 0;
    void ForgetIgnores();

    bool _isTrigger = false;
    std::unique_ptr<BulletShape> _shape;
    Vector3 _shapeScale{1.f};
    std::unique_ptr<btCollisionObject> _ownObject;  // when it is not a body's shape
    btCollisionObject* _handle = nullptr;           // in the simulation when set
    Rigidbody* _attached = nullptr;
    bool _isBodyShape = false;
    Vector3 _syncedPosition{0.f};
    Quaternion _syncedRotation = IdentityRotation();
    std::vector<Collider*> _ignored;  // pairs with collisions ignored (kept while it lives)
    std::size_t _slot = 0;            // index in the world's collider list
};

}  // namespace Engine

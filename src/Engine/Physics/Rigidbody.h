#pragma once
// A body simulated by the physics world. Its shape is the first active collider on the same
// object; without one it is not simulated. A dynamic body moves under gravity, forces and contacts
// and writes its world position and rotation to the transform after every physics step; moving the
// transform of a dynamic body teleports it. A kinematic body is moved only by its transform (read
// every step) and pushes dynamic bodies without being pushed. Switching between the two takes the
// body out of the simulation and puts it back (contacts are kept).
#include <memory>

#include "Engine/Core/Component.h"
#include "Engine/Math/Vector.h"

class btRigidBody;

namespace Engine {

class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,           // continuous force over the next step, mass-dependent (N)
    Acceleration,    // continuous acceleration over the next step, ignores the mass (m/s^2)
    Impulse,         // instant change of momentum, mass-dependent (N s)
    VelocityChange,  // instant change of velocity, ignores the mass (m/s)
};

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return _mass; }
    void SetMass(float mass);  // clamped to at least 1e-4
    // Linear drag: each step multiplies the velocity by 1 / (1 + drag * step). Angular likewise.
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    // Keeps the body upright: contacts and torques do not turn it.
    bool FreezeRotation() const { return _freezeRotation; }
    void SetFreezeRotation(bool freeze);

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    Vector3 AngularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vector3& velocity);

    // Ignored by kinematic bodies. Wakes the body.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    // The body's pose in the simulation (the transform's after each step).
    Vector3 Position() const;
    Quaternion Rotation() const;

    bool IsSleeping() const;
    void WakeUp();
    bool IsInSimulation() const { return _inWorld; }
    // The collider that is its shape, or nullptr.
    Collider* ShapeCollider() const { return _inWorld ? _shapeCollider : nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void ApplyMassProperties();
    void ApplyDamping();
    static float PhysicsWorldStep();

    std::unique_ptr<btRigidBody> _body;
    float _mass = 1.f;
    float _drag = 0.f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    bool _freezeRotation = false;
    bool _inWorld = false;
    Collider* _shapeCollider = nullptr;
    Vector3 _stepStartVelocity{0.f};  // for the relative velocity of collisions that start
    Vector3 _writtenPosition{0.f};
    Quaternion _writtenRotation = IdentityRotation();
    std::size_t _slot = 0;
};

}  // namespace Engine

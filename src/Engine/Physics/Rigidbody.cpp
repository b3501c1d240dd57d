/*
 * Wraps one Bullet rigid body that exists from construction on, so velocities, drag and flags can
 * be set before it is simulated. Enabling, disabling or a change of kinematic role while simulated
 * goes through PhysicsWorld::Rebind. The _inWorld flag, only read here, decides whether a new mass
 * reaches Bullet at once and whether the pose comes from Bullet or the transform. Velocity and
 * force calls skip a kinematic body and wake a dynamic one, since Bullet does not move sleeping
 * bodies.
 */
#include "Engine/Physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/BulletShape.h"
#include "Engine/Physics/PhysicsWorld.h"

namespace Engine {

namespace {
// Bullet takes mass 0 to mean an immovable body, so a dynamic one must stay above it.
constexpr float kMinMass = 1e-4f;
}

Rigidbody::Rigidbody() {
    btRigidBody::btRigidBodyConstructionInfo info(_mass, nullptr, nullptr, btVector3(0, 0, 0));
    _body = std::make_unique<btRigidBody>(info);
}

Rigidbody::~Rigidbody() {
    if (_inWorld)
        if (PhysicsWorld* world = PhysicsWorld::Existing())
            world->Forget(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Current().Rebind(GetGameObject());
}

// Uses Existing where OnEnable uses Current, so that disabling a body does not create a physics
// world.
void Rigidbody::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Existing())
        world->Rebind(GetGameObject());
}

void Rigidbody::SetMass(float mass) {
    _mass = std::max(mass, kMinMass);
    if (_inWorld)
        ApplyMassProperties();
}

void Rigidbody::SetDrag(float drag) {
    _drag = std::max(drag, 0.f);
    ApplyDamping();
}

void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = std::max(drag, 0.f);
    ApplyDamping();
}

// Bullet's world hands its gravity to a body when it is added, unless the flag is set, and
// changing the flag later leaves the body's gravity as it was. So both the flag and the body's own
// gravity are set here.
void Rigidbody::SetUseGravity(bool use) {
    if (_useGravity == use)
        return;
    _useGravity = use;
    int flags = _body->getFlags();
    flags = use ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY;
    _body->setFlags(flags);
    const Vector3 gravity = use && PhysicsWorld::Existing() ? Physics::Gravity() : Vector3(0.f);
    _body->setGravity(ToBullet(gravity));
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (_isKinematic == kinematic)
        return;
    _isKinematic = kinematic;
    // A released body starts at rest, not with the speed of its last scripted move.
    _body->setLinearVelocity(btVector3(0, 0, 0));
    _body->setAngularVelocity(btVector3(0, 0, 0));
    // Bullet fixes a body's role when it is added: take it out and put it back.
    if (_inWorld)
        PhysicsWorld::Current().Rebind(GetGameObject());
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    _freezeRotation = freeze;
    _body->setAngularFactor(freeze ? 0.f : 1.f);
    // The zero factor blocks torques and contact impulses, but spin the body already has would
    // carry on.
    if (freeze)
        _body->setAngularVelocity(btVector3(0, 0, 0));
}

Vector3 Rigidbody::Velocity() const {
    return FromBullet(_body->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (_isKinematic)
        return;
    _body->setLinearVelocity(ToBullet(velocity));
    _body->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const {
    return FromBullet(_body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
    if (_isKinematic)
        return;
    _body->setAngularVelocity(ToBullet(velocity));
    _body->activate(true);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (_isKinematic)
        return;
    const btVector3 f = ToBullet(force);
    switch (mode) {
        case ForceMode::Force:
            _body->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass again: 3 m/s^2 on a mass of 4 becomes a force of 12 and
            // an acceleration of 3.
            _body->applyCentralForce(f * _mass);
            break;
        case ForceMode::Impulse:
            _body->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Setting a velocity bypasses the linear factor that Bullet's force and impulse calls
            // apply, so it is multiplied in here.
            _body->setLinearVelocity(_body->getLinearVelocity() + f * _body->getLinearFactor());
            break;
    }
    _body->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    // The two cases below that set the velocity directly bypass the angular factor, so a frozen
    // body has to be turned away here.
    if (_isKinematic || _freezeRotation)
        return;
    const btVector3 t = ToBullet(torque);
    switch (mode) {
        case ForceMode::Force:
            _body->applyTorque(t);
            break;
        case ForceMode::Impulse:
            _body->applyTorqueImpulse(t);
            break;
        case ForceMode::Acceleration:  // the angular velocity one step of it adds
            // At a step of 0.02 s, 5 rad/s^2 adds 0.1 rad/s at once, whatever the inertia.
            _body->setAngularVelocity(_body->getAngularVelocity() + t * PhysicsWorldStep());
            break;
        case ForceMode::VelocityChange:
            _body->setAngularVelocity(_body->getAngularVelocity() + t);
            break;
    }
    _body->activate(true);
}

// After the transform is moved, this still gives the pose Bullet holds until the next step takes
// the move over.
Vector3 Rigidbody::Position() const {
    return _inWorld ? FromBullet(_body->getWorldTransform().getOrigin())
                    : GetTransform().Position();
}

Quaternion Rigidbody::Rotation() const {
    return _inWorld ? FromBullet(_body->getWorldTransform().getRotation())
                    : GetTransform().Rotation();
}

// An unmoved kinematic body can be asleep in Bullet too, but this reports false for it.
bool Rigidbody::IsSleeping() const {
    return _inWorld && !_isKinematic && !_body->isActive();
}

void Rigidbody::WakeUp() {
    if (!_isKinematic)
        _body->activate(true);
}

float Rigidbody::PhysicsWorldStep() {
    PhysicsWorld* world = PhysicsWorld::Existing();
    return world ? world->StepSeconds() : 0.02f;
}

void Rigidbody::ApplyMassProperties() {
    // Only Bullet is given mass 0; _mass keeps its value for when the body turns dynamic again.
    if (_isKinematic) {
        _body->setMassProps(0.f, btVector3(0, 0, 0));  // also marks it static: undo that
        _body->setCollisionFlags(
            (_body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
            btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        btVector3 inertia(0, 0, 0);
        // Bullet computes no usable inertia for concave and non-moving shapes. Theirs stays zero,
        // which Bullet treats as infinite, so contacts and torques do not turn the body.
        if (const btCollisionShape* shape = _body->getCollisionShape();
            shape && !shape->isConcave() && !shape->isNonMoving())
            shape->calculateLocalInertia(_mass, inertia);
        _body->setCollisionFlags(
            _body->getCollisionFlags() &
            ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
        _body->setMassProps(_mass, inertia);
    }
    _body->updateInertiaTensor();
    _body->setAngularFactor(_freezeRotation ? 0.f : 1.f);
    ApplyDamping();
}

void Rigidbody::ApplyDamping() {
    const float step = PhysicsWorldStep();
    // Bullet scales velocity by (1 - damping)^step; drag asks for 1 / (1 + drag * step) per step.
    auto damping = [step](float drag) {
        if (drag <= 0.f)
            return 0.f;
        // With drag 1 and step 0.02, one step keeps 1 / 1.02 = 0.980 and fifty steps keep about
        // 0.372, so the damping is 0.628; Bullet's 0.372^0.02 gives 0.980 again.
        return std::clamp(1.f - std::pow(1.f / (1.f + drag * step), 1.f / step), 0.f, 1.f);
    };
    _body->setDamping(damping(_drag), damping(_angularDrag));
}

}  // namespace Engine

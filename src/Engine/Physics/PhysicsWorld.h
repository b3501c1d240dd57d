#pragma once
// The 3D simulation (Bullet) of the running world. It is created on first use and installed as the
// world's physics step, so the world owns it and it goes with the world; each call steps Bullet
// once by exactly the engine's fixed step (0.02 s by default).
//
// One physics step:
//   1. colliders follow their transforms, and only those whose world pose or scale differs from
//      what Bullet was last given are written: scale changes rebuild shapes, static colliders and
//      kinematic bodies take their transform's world pose, a dynamic body whose transform was
//      moved since the last step is teleported there;
//   2. one Bullet step;
//   3. dynamic bodies write their world position and rotation to their transforms;
//   4. the pairs of colliders touching now are compared with those of the step before, and the
//      callbacks go out: OnTriggerExit/OnCollisionExit first, then the enters, each to every active
//      and enabled component of both objects (A is told about B and B about A).
// Bodies at rest fall asleep and cost a step nothing until woken. A kinematic body does too when
// it is not moved; it wakes when moved or when a new pair with it is found, and stays awake while a
// dynamic body's bounding box overlaps its own, so that what rests on it stays awake as it would
// next to an awake kinematic body.
// Touching means real contact (the narrow phase's contact points), not overlapping bounding boxes;
// Bullet finds contacts at the poses a step starts from, so they are reported one step after the
// shapes met. Trigger pairs need overlap; solid pairs count from 0.01 apart (resting contact).
// A collider that is deactivated, disabled or destroyed leaves silently: no exit is sent for it,
// and callbacks still queued for it in this step are dropped. Ignoring a pair (IgnoreCollision)
// makes the two pass through each other and resets the pair: an exit is sent after the next step if
// they touched, and an enter again once they touch after the ignoring ends. Ignores last until
// one of the colliders is destroyed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Math/Vector.h"

class btCollisionObject;
class btRigidBody;

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;
class World;

class PhysicsWorld {
public:
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    // Creates a physics world and installs it as world's physics step (replacing any step set
    // before, and the physics world installed before, whose colliders are left out).
    static PhysicsWorld& Install(World& world);
    // The physics world of the current engine world; installed on first use.
    static PhysicsWorld& Current();
    // The installed physics world, or nullptr.
    static PhysicsWorld* Existing();

    // One step of seconds; the world calls it after each pass of FixedUpdate.
    void Step(float seconds);

    Vector3 Gravity() const;
    void SetGravity(const Vector3& gravity);

    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool IsIgnoringCollision(const Collider& a, const Collider& b) const;

    std::size_t ColliderCount() const;
    std::size_t BodyCount() const;
    // Bodies, kinematic or dynamic, that the next step simulates (not asleep).
    std::size_t AwakeBodyCount() const;
    // Pairs touching after the last step.
    std::size_t ContactPairCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;
    struct Pair;
    struct Event;
    struct PairFilter;

    PhysicsWorld();

    // Puts the object's active colliders and body into the simulation in their present roles.
    // Puts the object's live colliders and body back into the simulation in their present roles
    // (after any of them was enabled, disabled or changed role); contact state is kept.
    void Rebind(GameObject& object);
    void RemoveCollider(Collider& c, bool leaving);
    void AddCollider(Collider& c);
    void AddBody(Rigidbody& body, Collider& shape);
    void RemoveBody(Rigidbody& body);
    void ReplaceShape(Collider& c);
    void Leave(Collider& c);
    void Forget(Rigidbody& body);
    void ApplyIgnores(Collider& c, bool apply);
    void ResetPair(Collider& a, Collider& b);
    void MarkTouched(btCollisionObject& object);
    void SyncBeforeStep();
    void RefreshBroadphase(btCollisionObject& object);
    void KeepKinematicsNearDynamicsAwake();
    void WriteBackAfterStep();
    void CollectContacts(std::vector<Pair>& current) const;
    void WakeAfterChanges(std::vector<Pair>& current);
    std::vector<Event> Diff(const std::vector<Pair>& current, bool enters) const;
    void Deliver(std::vector<Event>& events, bool enter);
    void Send(Collider& self, Collider& other, const Event& event, bool selfIsA, bool enter);
    bool Contains(const Pair& pair) const;
    static bool MayInteract(const Collider& a, const Collider& b);
    static bool IsLive(const Collider& c);
    float StepSeconds() const;

    std::unique_ptr<Impl> _impl;
};

class Physics {
public:
    // Collisions and trigger contacts between the two colliders stop (or start again).
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);
    static Vector3 Gravity();
    static void SetGravity(const Vector3& gravity);
};

}  // namespace Engine

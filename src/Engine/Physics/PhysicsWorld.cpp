#include "Engine/Physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Log/Debug.h"
#include "Engine/Loop/World.h"
#include "Engine/Physics/BulletShape.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Collision.h"
#include "Engine/Physics/Rigidbody.h"

namespace Engine {

namespace {

PhysicsWorld* current = nullptr;

constexpr float kDefaultStep = 0.02f;
// Solid colliders count as touching while their contact points are at most this far apart;
// resting contacts hover around zero. Triggers need real overlap.
constexpr float kTouchSlop = 0.01f;
// A sleeping body that a moved or rebuilt static collider digs into deeper than this is woken.
constexpr float kWakeDepth = 0.01f;

Collider* ColliderOf(const btCollisionObject* object) {
    return object ? static_cast<Collider*>(object->getUserPointer()) : nullptr;
}

btTransform Pose(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

bool IsSleepingBody(const btCollisionObject* object) {
    const btRigidBody* body = btRigidBody::upcast(object);
    return body && !body->isStaticOrKinematicObject() && !body->isActive();
}

bool IsDynamicBody(const btCollisionObject* object) {
    return btRigidBody::upcast(object) && !object->isStaticOrKinematicObject();
}

bool IsKinematicBody(const btCollisionObject* object) {
    return btRigidBody::upcast(object) && object->isKinematicObject();
}

void WakeIfKinematic(const btCollisionObject* object) {
    if (!object->isActive() && IsKinematicBody(object))
        object->activate(true);
}

// A resting kinematic body may sleep only while no dynamic body's box overlaps its own: awake, it
// keeps what touches it awake, and that must not depend on how long it has rested.
void WakeKinematicNearDynamic(const btCollisionObject* a, const btCollisionObject* b) {
    if (IsDynamicBody(b))
        WakeIfKinematic(a);
    else if (IsDynamicBody(a))
        WakeIfKinematic(b);
}

}  // namespace

// ---- internal state
// ---------------------------------------------------------------------------------

struct PhysicsWorld::Pair {
    Collider* A = nullptr;  // the one with the lower instance id
    Collider* B = nullptr;
    std::uint64_t IdA = 0;
    std::uint64_t IdB = 0;
    bool Trigger = false;
    const btPersistentManifold* Manifold = nullptr;  // valid during the step that found it

    bool operator<(const Pair& o) const { return IdA != o.IdA ? IdA < o.IdA : IdB < o.IdB; }
    bool SameAs(const Pair& o) const { return IdA == o.IdA && IdB == o.IdB; }
};

struct PhysicsWorld::Event {
    Pair Key;
    Ref<Collider> A;
    Ref<Collider> B;
    Vector3 VelocityA{0.f};
    Vector3 VelocityB{0.f};
    // Contact points as Bullet reports them, body 0 being A when AIsBody0.
    struct Raw {
        Vector3 OnA, OnB, NormalOnB;
        float Distance;
    };
    std::vector<Raw> Contacts;
    bool AIsBody0 = true;
};

// Decides which pairs of colliders the broad phase hands to the narrow phase.
struct PhysicsWorld::PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Collider* a = ColliderOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const Collider* b = ColliderOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (a && b) {
            if (!MayInteract(*a, *b))
                return false;
            // Something moved or joined over it: a resting kinematic body wakes, so that this
            // step tests the pair (a static trigger that joins is asleep itself) and, with a
            // dynamic body, its islands are built as they were while it was awake.
            WakeIfKinematic(static_cast<btCollisionObject*>(p0->m_clientObject));
            WakeIfKinematic(static_cast<btCollisionObject*>(p1->m_clientObject));
            return true;
        }
        return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
               (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
    }
};

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration Configuration;
    btCollisionDispatcher Dispatcher{&Configuration};
    btDbvtBroadphase Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    btDiscreteDynamicsWorld Dynamics{&Dispatcher, &Broadphase, &Solver, &Configuration};
    PairFilter Filter;

    std::vector<Collider*> Colliders;
    std::vector<Rigidbody*> Bodies;
    std::vector<Pair> Contacts;  // touching after the last step, sorted
    std::vector<Pair> Previous;  // those of the step before, kept for their storage
    // Static objects moved or reshaped since the last step: simulated against sleeping bodies
    // for one step so that contacts with them are found again.
    std::vector<btCollisionObject*> Touched;
    std::vector<bool> WasActive;  // per body slot
    float Step = kDefaultStep;

    btOverlappingPairCache& PairCache() { return *Broadphase.getOverlappingPairCache(); }
};

// ---- creation
// ---------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {
    _impl->Dynamics.setGravity(btVector3(0.f, -9.81f, 0.f));
    _impl->PairCache().setOverlapFilterCallback(&_impl->Filter);
    // Sleeping bodies keep their boxes; moved statics are updated when they move.
    _impl->Dynamics.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Whatever is still in the simulation stays with its components, out of this world.
    while (!_impl->Colliders.empty())
        RemoveCollider(*_impl->Colliders.back(), true);
    while (!_impl->Bodies.empty())
        RemoveBody(*_impl->Bodies.back());
    if (current == this)
        current = nullptr;
}

PhysicsWorld& PhysicsWorld::Install(World& world) {
    auto owned = std::shared_ptr<PhysicsWorld>(new PhysicsWorld());
    PhysicsWorld* raw = owned.get();
    world.SetPhysicsStep([owned](float seconds) {
        const std::shared_ptr<PhysicsWorld> keep = owned;  // survives a replacement mid-step
        keep->Step(seconds);
    });
    current = raw;
    return *raw;
}

PhysicsWorld& PhysicsWorld::Current() {
    if (!current)
        Install(World::Current());
    return *current;
}

PhysicsWorld* PhysicsWorld::Existing() {
    return current;
}

float PhysicsWorld::StepSeconds() const {
    return _impl->Step;
}
std::size_t PhysicsWorld::ColliderCount() const {
    return _impl->Colliders.size();
}
std::size_t PhysicsWorld::BodyCount() const {
    return _impl->Bodies.size();
}
std::size_t PhysicsWorld::AwakeBodyCount() const {
    return static_cast<std::size_t>(
        std::count_if(_impl->Bodies.begin(), _impl->Bodies.end(),
                      [](const Rigidbody* body) { return body->_body->isActive(); }));
}
std::size_t PhysicsWorld::ContactPairCount() const {
    return _impl->Contacts.size();
}

Vector3 PhysicsWorld::Gravity() const {
    return FromBullet(_impl->Dynamics.getGravity());
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    _impl->Dynamics.setGravity(ToBullet(gravity));  // also sets every body that uses gravity
    for (Rigidbody* body : _impl->Bodies)
        body->_body->activate(true);
}

// ---- membership
// -------------------------------------------------------------------------------------

bool PhysicsWorld::IsLive(const Collider& c) {
    return c.IsActiveAndEnabled() && !c._destroyed;
}

bool PhysicsWorld::MayInteract(const Collider& a, const Collider& b) {
    const Rigidbody* bodyA = a._attached;
    const Rigidbody* bodyB = b._attached;
    if (!bodyA && !bodyB)
        return false;  // static against static
    if (bodyA == bodyB)
        return false;  // parts of one body
    if (a._isTrigger || b._isTrigger)
        return true;
    const bool dynamicA = bodyA && a._isBodyShape && !bodyA->_isKinematic;
    const bool dynamicB = bodyB && b._isBodyShape && !bodyB->_isKinematic;
    return dynamicA || dynamicB;
}

void PhysicsWorld::Rebind(GameObject& object) {
    const std::vector<Collider*> colliders = object.GetComponents<Collider>();
    const std::vector<Rigidbody*> bodies = object.GetComponents<Rigidbody>();
    if (bodies.empty()) {
        // Static colliders only: one joining or leaving leaves the others where they are, so that
        // an object with many of them does not put them all back for each.
        for (Collider* c : colliders) {
            const bool live = IsLive(*c);
            const bool trigger = c->_handle && (c->_handle->getCollisionFlags() &
                                                btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
            if (c->_handle && live && !c->_attached && trigger == c->_isTrigger)
                continue;
            if (c->_handle)
                RemoveCollider(*c, !live);
            if (live) {
                c->_attached = nullptr;
                c->_isBodyShape = false;
                AddCollider(*c);
            }
        }
        return;
    }
    Rigidbody* body = nullptr;
    for (Rigidbody* b : bodies)
        if (b->IsActiveAndEnabled() && !b->_destroyed) {
            body = b;
            break;
        }

    for (Collider* c : colliders)
        if (c->_handle)
            RemoveCollider(*c, !IsLive(*c));
    for (Rigidbody* b : bodies)
        if (b->_inWorld)
            RemoveBody(*b);

    Collider* shape = nullptr;
    if (body)
        for (Collider* c : colliders)
            if (IsLive(*c)) {
                shape = c;
                break;
            }
    for (Collider* c : colliders) {
        if (!IsLive(*c))
            continue;
        c->_attached = body;
        c->_isBodyShape = c == shape;
        if (c == shape)
            AddBody(*body, *c);
        else
            AddCollider(*c);
    }
}

void PhysicsWorld::AddCollider(Collider& c) {
    const Transform& t = c.GetTransform();
    const Vector3 scale = t.LossyScale();
    if (!c._shape || c._shapeScale != scale) {
        c._shape = c.BuildShape(scale);
        c._shapeScale = scale;
    }
    c._syncedPosition = t.Position();
    c._syncedRotation = t.Rotation();
    const btTransform pose = Pose(c._syncedPosition, c._syncedRotation);
    const int trigger = c._isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;

    if (c._isBodyShape) {
        btRigidBody& rb = *c._attached->_body;
        rb.setCollisionShape(c._shape->Root.get());
        rb.setUserPointer(&c);
        rb.setCollisionFlags((rb.getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE) |
                             trigger);
        c._handle = &rb;
    } else {
        if (!c._ownObject)
            c._ownObject = std::make_unique<btCollisionObject>();
        btCollisionObject& object = *c._ownObject;
        object.setCollisionShape(c._shape->Root.get());
        object.setUserPointer(&c);
        object.setWorldTransform(pose);
        object.setInterpolationWorldTransform(pose);
        // A collider riding on a body moves every step; a plain static one rests until moved.
        if (c._attached) {
            object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | trigger);
            object.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | trigger);
            object.forceActivationState(ISLAND_SLEEPING);
        }
        _impl->Dynamics.addCollisionObject(
            &object, btBroadphaseProxy::StaticFilter,
            btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        c._handle = &object;
    }
    c._slot = _impl->Colliders.size();
    _impl->Colliders.push_back(&c);
    ApplyIgnores(c, true);
}

void PhysicsWorld::AddBody(Rigidbody& body, Collider& shape) {
    btRigidBody& rb = *body._body;
    AddCollider(shape);  // sets the body's shape, user pointer and trigger flag
    const Transform& t = body.GetTransform();
    body._writtenPosition = t.Position();
    body._writtenRotation = t.Rotation();
    const btTransform pose = Pose(body._writtenPosition, body._writtenRotation);
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    body.ApplyMassProperties();
    if (body._isKinematic) {
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        // A kinematic body left unmoved falls asleep as a dynamic one does (after Bullet's
        // deactivation time at rest) and then costs a step nothing; the sync wakes it when its
        // transform moves, the step keeps it awake while a dynamic body is near.
        rb.forceActivationState(ACTIVE_TAG);
        rb.setDeactivationTime(0.f);
    } else {
        rb.forceActivationState(ACTIVE_TAG);
        rb.setDeactivationTime(0.f);
        if (shape._shape->Root->isConcave())
            Debug::LogWarning("Rigidbody on '" + body.Name() +
                              "': a mesh collider cannot move as a dynamic body");
    }
    int flags = rb.getFlags();
    flags = body._useGravity ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY;
    rb.setFlags(flags);
    _impl->Dynamics.addRigidBody(&rb);  // gravity is taken from the world here
    if (!body._useGravity)
        rb.setGravity(btVector3(0, 0, 0));
    body._inWorld = true;
    body._shapeCollider = &shape;
    body._slot = _impl->Bodies.size();
    _impl->Bodies.push_back(&body);
    _impl->WasActive.push_back(true);
}

void PhysicsWorld::RemoveCollider(Collider& c, bool leaving) {
    ApplyIgnores(c, false);
    if (c._isBodyShape && c._attached && c._attached->_inWorld)
        RemoveBody(*c._attached);
    if (!c._isBodyShape)
        _impl->Dynamics.removeCollisionObject(c._handle);
    std::erase(_impl->Touched, c._handle);

    auto& list = _impl->Colliders;
    if (c._slot < list.size() && list[c._slot] == &c) {
        list[c._slot] = list.back();
        list[c._slot]->_slot = c._slot;
        list.pop_back();
    }
    c._handle = nullptr;
    if (c._isBodyShape)
        c._attached->_body->setUserPointer(nullptr);
    c._attached = nullptr;
    c._isBodyShape = false;
    if (leaving)  // no exit for a collider that goes away
        std::erase_if(_impl->Contacts, [&](const Pair& p) { return p.A == &c || p.B == &c; });
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    _impl->Dynamics.removeRigidBody(body._body.get());
    auto& list = _impl->Bodies;
    if (body._slot < list.size() && list[body._slot] == &body) {
        list[body._slot] = list.back();
        _impl->WasActive[body._slot] = _impl->WasActive.back();
        list[body._slot]->_slot = body._slot;
        list.pop_back();
        _impl->WasActive.pop_back();
    }
    body._inWorld = false;
    body._shapeCollider = nullptr;
}

void PhysicsWorld::Leave(Collider& c) {
    RemoveCollider(c, true);
}

void PhysicsWorld::Forget(Rigidbody& body) {
    if (Collider* shape = body._shapeCollider; shape && shape->_handle) {
        RemoveCollider(*shape, false);
        shape->_attached = nullptr;
        AddCollider(*shape);  // stays as a static collider
    }
    if (body._inWorld)
        RemoveBody(body);
}

// ---- shapes
// -----------------------------------------------------------------------------------------

void PhysicsWorld::ReplaceShape(Collider& c) {
    const Vector3 scale = c.GetTransform().LossyScale();
    std::unique_ptr<BulletShape> fresh = c.BuildShape(scale);
    btCollisionObject* handle = c._handle;
    handle->setCollisionShape(fresh->Root.get());
    if (c._isBodyShape)
        c._attached->ApplyMassProperties();
    // Contacts and collision algorithms made for the old shape must go before it does.
    _impl->PairCache().cleanProxyFromPairs(handle->getBroadphaseHandle(), &_impl->Dispatcher);
    _impl->Dynamics.updateSingleAabb(handle);
    c._shape = std::move(fresh);  // the old shape (and its mesh) is freed here
    c._shapeScale = scale;
    if (c._isBodyShape)
        c._attached->WakeUp();
    else
        MarkTouched(*handle);
}

void PhysicsWorld::MarkTouched(btCollisionObject& object) {
    if (object.isStaticObject() &&
        std::find(_impl->Touched.begin(), _impl->Touched.end(), &object) == _impl->Touched.end()) {
        _impl->Touched.push_back(&object);
        object.forceActivationState(ACTIVE_TAG);
    }
}

// ---- ignoring pairs
// ---------------------------------------------------------------------------------

void PhysicsWorld::ApplyIgnores(Collider& c, bool apply) {
    for (Collider* other : c._ignored) {
        if (!other->_handle)
            continue;
        // Bullet checks both sides; the pair is recorded on the older collider's object only.
        Collider& owner = c.InstanceId() < other->InstanceId() ? c : *other;
        Collider& partner = &owner == &c ? *other : c;
        owner._handle->setIgnoreCollisionCheck(partner._handle, apply);
    }
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b)
        return;
    const bool ignoring = std::find(a._ignored.begin(), a._ignored.end(), &b) != a._ignored.end();
    if (ignoring == ignore)
        return;
    if (ignore) {
        a._ignored.push_back(&b);
        b._ignored.push_back(&a);
    } else {
        std::erase(a._ignored, &b);
        std::erase(b._ignored, &a);
    }
    if (!a._handle || !b._handle)
        return;
    // Only this pair changes in Bullet (recorded as ApplyIgnores records it), whatever else
    // either of them ignores.
    Collider& owner = a.InstanceId() < b.InstanceId() ? a : b;
    Collider& partner = &owner == &a ? b : a;
    owner._handle->setIgnoreCollisionCheck(partner._handle, ignore);
    ResetPair(a, b);
}

bool PhysicsWorld::IsIgnoringCollision(const Collider& a, const Collider& b) const {
    return std::find(a._ignored.begin(), a._ignored.end(), &b) != a._ignored.end();
}

void PhysicsWorld::ResetPair(Collider& a, Collider& b) {
    btBroadphaseProxy* pa = a._handle->getBroadphaseHandle();
    btBroadphaseProxy* pb = b._handle->getBroadphaseHandle();
    if (pa && pb)
        if (btBroadphasePair* pair = _impl->PairCache().findPair(pa, pb))
            _impl->PairCache().cleanOverlappingPair(*pair, &_impl->Dispatcher);
    for (Collider* c : {&a, &b})
        if (c->_isBodyShape)
            c->_attached->WakeUp();
}

// ---- the step
// ---------------------------------------------------------------------------------------

void PhysicsWorld::Step(float seconds) {
    if (seconds <= 0.f)
        return;
    if (seconds != _impl->Step) {
        _impl->Step = seconds;
        for (Rigidbody* body : _impl->Bodies)
            body->ApplyDamping();
    }
    SyncBeforeStep();
    // No substeps and no interpolation: exactly one Bullet step of the engine's fixed step.
    _impl->Dynamics.stepSimulation(seconds, 0, seconds);
    KeepKinematicsNearDynamicsAwake();
    WriteBackAfterStep();

    // The pairs of this step go into the list of the step before last: once grown, the two lists
    // take no allocation per step.
    std::vector<Pair>& current = _impl->Previous;
    current.clear();
    CollectContacts(current);
    WakeAfterChanges(current);
    std::vector<Event> exits = Diff(current, false);
    std::vector<Event> enters = Diff(current, true);
    std::swap(_impl->Contacts, current);
    Deliver(exits, false);
    Deliver(enters, true);
}

void PhysicsWorld::SyncBeforeStep() {
    for (Collider* c : _impl->Colliders) {
        if (c->_isBodyShape)
            continue;  // with its body below, on the same transform
        const Transform& t = c->GetTransform();
        if (t.LossyScale() != c->_shapeScale)
            ReplaceShape(*c);
        const Vector3 position = t.Position();
        const Quaternion rotation = t.Rotation();
        if (position == c->_syncedPosition && rotation == c->_syncedRotation)
            continue;
        c->_syncedPosition = position;
        c->_syncedRotation = rotation;
        c->_handle->setWorldTransform(Pose(position, rotation));
        _impl->Dynamics.updateSingleAabb(c->_handle);
        MarkTouched(*c->_handle);
    }
    for (Rigidbody* body : _impl->Bodies) {
        const Transform& t = body->GetTransform();
        if (t.LossyScale() != body->_shapeCollider->_shapeScale)
            ReplaceShape(*body->_shapeCollider);
        btRigidBody& rb = *body->_body;
        body->_stepStartVelocity = FromBullet(rb.getLinearVelocity());
        const Vector3 position = t.Position();
        const Quaternion rotation = t.Rotation();
        if (position == body->_writtenPosition && rotation == body->_writtenRotation) {
            if (body->_isKinematic && !rb.isActive())
                RefreshBroadphase(rb);
            continue;  // not moved since Bullet last had its pose
        }
        const btTransform pose = Pose(position, rotation);
        // Bullet derives a kinematic body's velocity from its previous pose and this one (an
        // unchanged pose: at rest, as when it is written again); a dynamic body is teleported.
        rb.setWorldTransform(pose);
        if (!body->_isKinematic)
            rb.setInterpolationWorldTransform(pose);
        rb.activate(true);
        body->_writtenPosition = position;
        body->_writtenRotation = rotation;
    }
}

void PhysicsWorld::RefreshBroadphase(btCollisionObject& object) {
    // The box Bullet would compute again for an awake body, given as it stands: the broad phase
    // keeps the body among its moving ones, as it did when the body was awake.
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (proxy)
        _impl->Broadphase.setAabb(proxy, proxy->m_aabbMin, proxy->m_aabbMax, &_impl->Dispatcher);
}

void PhysicsWorld::KeepKinematicsNearDynamicsAwake() {
    btBroadphasePairArray& pairs = _impl->PairCache().getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
        WakeKinematicNearDynamic(
            static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject),
            static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject));
}

void PhysicsWorld::WriteBackAfterStep() {
    for (std::size_t i = 0; i < _impl->Bodies.size(); ++i) {
        Rigidbody& body = *_impl->Bodies[i];
        if (body._isKinematic)
            continue;
        const btRigidBody& rb = *body._body;
        const bool active = rb.isActive();
        // A body that fell asleep in this step still reports where it came to rest.
        if (active || _impl->WasActive[i]) {
            const btTransform& pose = rb.getWorldTransform();
            Transform& t = body.GetTransform();
            t.SetPositionAndRotation(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
            body._writtenPosition = t.Position();
            body._writtenRotation = t.Rotation();
        }
        _impl->WasActive[i] = active;
    }
}

void PhysicsWorld::CollectContacts(std::vector<Pair>& current) const {
    btCollisionDispatcher& dispatcher = _impl->Dispatcher;
    const int count = dispatcher.getNumManifolds();
    current.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0)
            continue;
        Collider* a = ColliderOf(m->getBody0());
        Collider* b = ColliderOf(m->getBody1());
        if (!a || !b || a == b)
            continue;
        const bool trigger = a->_isTrigger || b->_isTrigger;
        const float slop = trigger ? 0.f : kTouchSlop;
        bool touching = false;
        for (int k = 0; k < points && !touching; ++k)
            touching = m->getContactPoint(k).getDistance() <= slop;
        if (!touching)
            continue;
        if (!a->_ignored.empty() && IsIgnoringCollision(*a, *b))
            continue;
        if (a->InstanceId() > b->InstanceId())
            std::swap(a, b);
        current.push_back({a, b, a->InstanceId(), b->InstanceId(), trigger, m});
    }
    std::sort(current.begin(), current.end());
    // A compound or mesh can touch through several manifolds: one pair each.
    current.erase(std::unique(current.begin(), current.end(),
                              [](const Pair& x, const Pair& y) { return x.SameAs(y); }),
                  current.end());
}

void PhysicsWorld::WakeAfterChanges(std::vector<Pair>& current) {
    if (_impl->Touched.empty())
        return;
    bool added = false;
    for (btCollisionObject* object : _impl->Touched) {
        const Collider* moved = ColliderOf(object);
        // Sleeping bodies it no longer touches lost their support: wake them and let the next
        // step decide whether they still touch.
        for (const Pair& before : _impl->Contacts) {
            if (before.A != moved && before.B != moved)
                continue;
            Collider* other = before.A == moved ? before.B : before.A;
            if (!IsSleepingBody(other->_handle))
                continue;
            if (std::binary_search(current.begin(), current.end(), before))
                continue;
            other->_attached->WakeUp();
            current.push_back(
                {before.A, before.B, before.IdA, before.IdB, before.Trigger, nullptr});
            added = true;
        }
        // Sleeping bodies it now digs into are woken too, so that they are pushed out.
        const int count = _impl->Dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            const btPersistentManifold* m = _impl->Dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* other = m->getBody0() == object   ? m->getBody1()
                                             : m->getBody1() == object ? m->getBody0()
                                                                       : nullptr;
            if (!other || !IsSleepingBody(other))
                continue;
            for (int k = 0; k < m->getNumContacts(); ++k)
                if (m->getContactPoint(k).getDistance() < -kWakeDepth) {
                    const_cast<btCollisionObject*>(other)->activate(true);
                    break;
                }
        }
        object->forceActivationState(ISLAND_SLEEPING);
    }
    _impl->Touched.clear();
    if (added)
        std::sort(current.begin(), current.end());
}

std::vector<PhysicsWorld::Event> PhysicsWorld::Diff(const std::vector<Pair>& current,
                                                    bool enters) const {
    // Enters: pairs now and not before; exits: pairs before and not now.
    const std::vector<Pair>& from = enters ? current : _impl->Contacts;
    const std::vector<Pair>& against = enters ? _impl->Contacts : current;
    std::vector<Event> events;
    auto it = against.begin();
    for (const Pair& pair : from) {
        while (it != against.end() && *it < pair)
            ++it;
        if (it != against.end() && it->SameAs(pair))
            continue;
        Event& e = events.emplace_back();
        e.Key = pair;
        e.A = pair.A;
        e.B = pair.B;
        if (pair.Trigger)
            continue;
        // A collision that starts is told the speeds it started with, not those after the hit.
        auto velocity = [enters](const Collider& c) {
            const Rigidbody* body = c.AttachedRigidbody();
            if (!body)
                return Vector3(0.f);
            return enters ? body->_stepStartVelocity : body->Velocity();
        };
        e.VelocityA = velocity(*pair.A);
        e.VelocityB = velocity(*pair.B);
        if (enters && pair.Manifold) {
            const btPersistentManifold& m = *pair.Manifold;
            e.AIsBody0 = m.getBody0() == pair.A->_handle;
            for (int k = 0; k < m.getNumContacts(); ++k) {
                const btManifoldPoint& p = m.getContactPoint(k);
                if (p.getDistance() > kTouchSlop)
                    continue;
                e.Contacts.push_back({FromBullet(p.getPositionWorldOnA()),
                                      FromBullet(p.getPositionWorldOnB()),
                                      FromBullet(p.m_normalWorldOnB), p.getDistance()});
            }
        }
        e.Key.Manifold = nullptr;  // callbacks may free it
    }
    return events;
}

bool PhysicsWorld::Contains(const Pair& pair) const {
    return std::binary_search(_impl->Contacts.begin(), _impl->Contacts.end(), pair);
}

void PhysicsWorld::Deliver(std::vector<Event>& events, bool enter) {
    for (Event& e : events) {
        // Earlier callbacks may have deactivated or destroyed either side, or reset the pair.
        auto valid = [&] {
            return e.A && e.B && e.A->_handle && e.B->_handle && (!enter || Contains(e.Key));
        };
        if (!valid())
            continue;
        Send(*e.A, *e.B, e, true, enter);
        if (!valid())
            continue;
        Send(*e.B, *e.A, e, false, enter);
    }
}

void PhysicsWorld::Send(Collider& self, Collider& other, const Event& e, bool selfIsA, bool enter) {
    Collision collision;
    if (!e.Key.Trigger) {
        collision.Other = &other;
        collision.RelativeVelocity =
            selfIsA ? e.VelocityA - e.VelocityB : e.VelocityB - e.VelocityA;
        const bool selfIsBody0 = selfIsA == e.AIsBody0;
        for (const Event::Raw& raw : e.Contacts) {
            // Bullet's normal points from body 1 to body 0.
            collision.Contacts.push_back({selfIsBody0 ? raw.OnB : raw.OnA,
                                          selfIsBody0 ? raw.NormalOnB : -raw.NormalOnB,
                                          raw.Distance});
        }
    }
    std::vector<Ref<Component>> receivers;
    for (Component* c : self.GetGameObject().GetComponents<Component>())
        receivers.emplace_back(c);
    // Every receiver of this object hears the event, even if one of them removes the other
    // collider from the simulation; only a destroyed collider cannot be passed on.
    Ref<Collider> otherRef(&other);
    for (const Ref<Component>& receiver : receivers) {
        if (!otherRef)
            return;
        Component* c = receiver.Get();
        if (!c || !c->IsActiveAndEnabled())
            continue;
        if (e.Key.Trigger) {
            if (enter)
                c->OnTriggerEnter(other);
            else
                c->OnTriggerExit(other);
        } else {
            if (enter)
                c->OnCollisionEnter(collision);
            else
                c->OnCollisionExit(collision);
        }
    }
}

// ---- facade
// -----------------------------------------------------------------------------------------

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    PhysicsWorld::Current().IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    PhysicsWorld* world = PhysicsWorld::Existing();
    return world && world->IsIgnoringCollision(a, b);
}

Vector3 Physics::Gravity() {
    return PhysicsWorld::Current().Gravity();
}

void Physics::SetGravity(const Vector3& gravity) {
    PhysicsWorld::Current().SetGravity(gravity);
}

}  // namespace Engine

/*
 * Keeps local poses in a tree and derives world poses from them on demand. Local setters store
 * their value and mark this transform and its descendants stale; world setters convert their
 * argument into the parent's space and then use the local ones. World getters go through
 * RefreshWorld, which brings the parent up to date first. Parent changes and the order of roots
 * are handed to World.
 */
#include "Engine/Core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "Engine/Core/GameObject.h"
#include "Engine/Loop/World.h"

namespace Engine {

// Defaulted here, where GameObject is complete: destroying _children destroys the objects below.
Transform::~Transform() = default;

// Walks the whole subtree, even where children are already stale, because _hasChanged may have
// been cleared on them since.
void Transform::MarkChanged() {
    _hasChanged = true;
    _worldStale = true;
    _inverseStale = true;
    for (auto& child : _children)
        child->GetTransform().MarkChanged();
}

void Transform::SetLocalPosition(const Vector3& position) {
    _localPosition = position;
    MarkChanged();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    // Kept at unit length, since mat4_cast yields a pure rotation only for a unit quaternion.
    _localRotation = glm::normalize(rotation);
    MarkChanged();
}

Vector3 Transform::LocalEulerAngles() const {
    return Engine::EulerAngles(_localRotation);
}
void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    SetLocalRotation(Euler(degrees));
}

void Transform::SetLocalScale(const Vector3& scale) {
    _localScale = scale;
    MarkChanged();
}

void Transform::RefreshWorld() const {
    if (!_worldStale)
        return;
    // Applies scale first, then rotation, then translation: with position (1,0,0), no rotation and
    // scale 2, the point (1,0,0) lands at (3,0,0).
    const glm::mat4 local = glm::translate(glm::mat4(1.f), _localPosition) *
                            glm::mat4_cast(_localRotation) *
                            glm::scale(glm::mat4(1.f), _localScale);
    if (_parent) {
        // This call must come first: it refreshes the parent, and through it the levels above, so
        // that the parent's _worldRotation and _worldScale read below are current.
        const glm::mat4& parentMatrix = _parent->WorldMatrix();
        _worldMatrix = parentMatrix * local;
        _worldPosition = Vector3(parentMatrix * glm::vec4(_localPosition, 1.f));
        _worldRotation = _parent->_worldRotation * _localRotation;
        _worldScale = _parent->_worldScale * _localScale;
    } else {
        _worldMatrix = local;
        _worldPosition = _localPosition;
        _worldRotation = _localRotation;
        _worldScale = _localScale;
    }
    _worldStale = false;
}

const glm::mat4& Transform::WorldMatrix() const {
    RefreshWorld();
    return _worldMatrix;
}

const glm::mat4& Transform::WorldInverse() const {
    // Has its own flag because RefreshWorld clears only _worldStale; the inversion is paid for
    // only when an inverse is asked for.
    if (_inverseStale) {
        _worldInverse = glm::inverse(WorldMatrix());
        _inverseStale = false;
    }
    return _worldInverse;
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    return WorldMatrix();
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    return WorldInverse();
}

Vector3 Transform::Position() const {
    RefreshWorld();
    return _worldPosition;
}

void Transform::SetPosition(const Vector3& position) {
    // Under an unrotated parent at (10,0,0) with scale 2, world (14,0,0) becomes local (2,0,0).
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

Quaternion Transform::Rotation() const {
    RefreshWorld();
    return _worldRotation;
}

void Transform::SetRotation(const Quaternion& rotation) {
    // World rotation is parent * local, so local is inverse(parent) * world; quaternion products
    // do not commute, so the order matters.
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * rotation : rotation);
}

Vector3 Transform::EulerAngles() const {
    return Engine::EulerAngles(Rotation());
}
void Transform::SetEulerAngles(const Vector3& degrees) {
    SetRotation(Euler(degrees));
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    // Either order gives the same pose, as the local position is measured in the parent's space
    // and does not depend on this rotation.
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::LossyScale() const {
    RefreshWorld();
    return _worldScale;
}

void Transform::Translate(const Vector3& worldDelta) {
    SetPosition(Position() + worldDelta);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(WorldMatrix() * glm::vec4(local, 1.f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(WorldInverse() * glm::vec4(world, 1.f));
}

Vector3 Transform::TransformDirection(const Vector3& local) const {
    // Rotation only: scale and position are left out, so the length is kept.
    return Rotation() * local;
}
Vector3 Transform::Forward() const {
    return Rotation() * Vector3(0, 0, 1);
}
Vector3 Transform::Right() const {
    return Rotation() * Vector3(1, 0, 0);
}
Vector3 Transform::Up() const {
    return Rotation() * Vector3(0, 1, 0);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    World::Current().Reparent(_gameObject, parent, worldPositionStays);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent)
        t = t->_parent;
    return *t;
}

Transform& Transform::GetChild(std::size_t index) const {
    // at() throws std::out_of_range for an index past the last child.
    return _children.at(index)->GetTransform();
}

Transform* Transform::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& child : _children) {
        if (child->Name() != head)
            continue;
        if (slash == std::string_view::npos)
            return &child->GetTransform();
        // For "a/b" this looks for "b" below a child named "a"; if it is absent there, the loop
        // goes on to further siblings named "a".
        if (Transform* found = child->GetTransform().Find(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

// The walk starts at this transform itself, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor)
            return true;
    return false;
}

std::size_t Transform::SiblingIndex() const {
    if (!_parent)
        return World::Current().RootIndex(_gameObject);
    const auto& siblings = _parent->_children;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == &_gameObject)
            return i;
    return 0;
}

void Transform::SetSiblingIndex(std::size_t index) {
    if (!_parent) {
        World::Current().SetRootIndex(_gameObject, index);
        return;
    }
    auto& siblings = _parent->_children;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [&](const auto& p) { return p.get() == &_gameObject; });
    // Ownership is taken out before the erase, which would otherwise destroy the object.
    auto owned = std::move(*it);
    siblings.erase(it);
    // Clamped after the removal, so index counts the other siblings: in [A,B,C], moving A to 1
    // gives [B,A,C], and 2 or more puts it last.
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
}

}  // namespace Engine

#pragma once
// Position, rotation and scale of a game object, relative to its parent, and the parent/child
// hierarchy. The hierarchy also owns the objects: a parent owns its children. The world pose
// (matrix, position, rotation, scale, and the inverse matrix) is kept from its last computation
// and computed again, from the parent's, only on the first read after this transform or one above
// it changed.
#include <memory>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "Engine/Math/Vector.h"

namespace Engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : _gameObject(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform();

    GameObject& GetGameObject() const { return _gameObject; }

    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& position);
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& rotation);
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& scale);

    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    Vector3 EulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    // Scale in world space, ignoring rotation and shear between the levels.
    Vector3 LossyScale() const;
    void Translate(const Vector3& worldDelta);

    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;
    Vector3 Forward() const;
    Vector3 Right() const;
    Vector3 Up() const;

    // Set by every write of position, rotation or scale (even of the same value) and by parent
    // changes, on this transform and all below it; cleared only by whoever reads it.
    bool HasChanged() const { return _hasChanged; }
    void SetHasChanged(bool changed) { _hasChanged = changed; }

    Transform* Parent() const { return _parent; }
    // Moves this object under parent (nullptr: to the scene root). With worldPositionStays the
    // world position, rotation and scale are kept; otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    std::size_t ChildCount() const { return _children.size(); }
    Transform& GetChild(std::size_t index) const;
    // The child with this name, or a path of names separated by '/'; nullptr when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);

private:
    friend class World;
    void MarkChanged();
    // Brings the kept world pose up to date (the parent's first).
    void RefreshWorld() const;
    const glm::mat4& WorldMatrix() const;
    const glm::mat4& WorldInverse() const;

    GameObject& _gameObject;
    Transform* _parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    Vector3 _localPosition{0.f};
    Quaternion _localRotation = IdentityRotation();
    Vector3 _localScale{1.f};
    bool _hasChanged = true;
    // The world pose as last computed; stale from creation and after every change above.
    mutable bool _worldStale = true;
    mutable bool _inverseStale = true;
    mutable glm::mat4 _worldMatrix{1.f};
    mutable glm::mat4 _worldInverse{1.f};
    mutable Vector3 _worldPosition{0.f};
    mutable Quaternion _worldRotation = IdentityRotation();
    mutable Vector3 _worldScale{1.f};
};

}  // namespace Engine

#pragma once
// Box, sphere, capsule and compound colliders. Centres and sizes are in the object's local space
// and are scaled by the transform's lossy scale (a sphere by its largest axis, a capsule's radius
// by the larger of the two axes across it). A body's centre of mass is its object's origin.
#include <vector>

#include "Engine/Math/Vector.h"
#include "Engine/Physics/Collider.h"

namespace Engine {

class BoxCollider : public Collider {
public:
    Vector3 Center() const { return _center; }
    void SetCenter(const Vector3& center);
    Vector3 Size() const { return _size; }
    void SetSize(const Vector3& size);

private:
    std::unique_ptr<BulletShape> BuildShape(const Vector3& scale) const override;
    Vector3 _center{0.f};
    Vector3 _size{1.f};
};

class SphereCollider : public Collider {
public:
    Vector3 Center() const { return _center; }
    void SetCenter(const Vector3& center);
    float Radius() const { return _radius; }
    void SetRadius(float radius);

private:
    std::unique_ptr<BulletShape> BuildShape(const Vector3& scale) const override;
    Vector3 _center{0.f};
    float _radius = 0.5f;
};

enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };

class CapsuleCollider : public Collider {
public:
    Vector3 Center() const { return _center; }
    void SetCenter(const Vector3& center);
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    // End to end, caps included; never less than twice the radius.
    float Height() const { return _height; }
    void SetHeight(float height);
    CapsuleAxis Direction() const { return _direction; }
    void SetDirection(CapsuleAxis direction);

private:
    std::unique_ptr<BulletShape> BuildShape(const Vector3& scale) const override;
    Vector3 _center{0.f};
    float _radius = 0.5f;
    float _height = 2.f;
    CapsuleAxis _direction = CapsuleAxis::Y;
};

// Several boxes, spheres and capsules as one rigid shape, each placed by a local centre and
// rotation.
class CompoundCollider : public Collider {
public:
    enum class PartType { Box, Sphere, Capsule };
    struct Part {
        PartType Type = PartType::Box;
        Vector3 Center{0.f};
        Quaternion Rotation = IdentityRotation();
        Vector3 Size{1.f};    // box
        float Radius = 0.5f;  // sphere, capsule
        float Height = 2.f;   // capsule, along its local y
    };

    void AddBox(const Vector3& center, const Vector3& size,
                const Quaternion& rotation = IdentityRotation());
    void AddSphere(const Vector3& center, float radius);
    void AddCapsule(const Vector3& center, float radius, float height,
                    const Quaternion& rotation = IdentityRotation());
    void SetParts(std::vector<Part> parts);
    const std::vector<Part>& Parts() const { return _parts; }

private:
    std::unique_ptr<BulletShape> BuildShape(const Vector3& scale) const override;
    std::vector<Part> _parts;
};

}  // namespace Engine

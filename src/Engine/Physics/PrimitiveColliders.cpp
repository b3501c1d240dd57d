/*
 * Turns the stored dimensions of box, sphere, capsule and compound colliders into Bullet shapes.
 * The setters keep values as given and call ShapeChanged; limits apply only in BuildShape, which
 * multiplies them by the scale it is handed and calls MakeBox, MakeSphere or MakeCapsule. Single
 * shapes then pass through Placed, which wraps them only if they are off centre or turned, while a
 * compound always builds its own wrapper. The BulletShape returned holds the root and its
 * children.
 */
#include "Engine/Physics/PrimitiveColliders.h"

#include <algorithm>
#include <cmath>

#include "Engine/Physics/BulletShape.h"

namespace Engine {

namespace {

// Smallest half extent or radius built, so a size or scale of zero still gives a shape with
// volume.
constexpr float kMinExtent = 1e-4f;
constexpr float kDefaultMargin = 0.04f;

float MaxAbs(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}

// A capsule stays round under uneven scale by taking the larger factor across its axis: scale (2,
// 1, 3) with the axis along y gives 3.
float CapsuleRadiusScale(int axis, const Vector3& scale) {
    switch (axis) {
        case 0:
            return MaxAbs(scale.y, scale.z);
        case 2:
            return MaxAbs(scale.x, scale.y);
        default:
            return MaxAbs(scale.x, scale.z);
    }
}

}  // namespace

std::unique_ptr<btCollisionShape> MakeBox(const Vector3& halfExtents) {
    const Vector3 h = glm::max(glm::abs(halfExtents), Vector3(kMinExtent));
    auto box = std::make_unique<btBoxShape>(ToBullet(h));
    // Bullet keeps the margin inside the box; a box thinner than it would turn inside out.
    const float smallest = std::min({h.x, h.y, h.z});
    // A smallest half extent of 0.05 is under the limit of 0.08, so the margin becomes 0.025.
    if (smallest < 2.f * kDefaultMargin)
        box->setMargin(smallest * 0.5f);
    return box;
}

std::unique_ptr<btCollisionShape> MakeSphere(float radius) {
    return std::make_unique<btSphereShape>(std::max(std::abs(radius), kMinExtent));
}

// The height counts the caps, but Bullet wants only the straight part between them: radius 0.5 and
// height 2 leave 1. A height under twice the radius clamps that part to 0, which leaves a sphere.
std::unique_ptr<btCollisionShape> MakeCapsule(int axis, float radius, float height) {
    const float r = std::max(std::abs(radius), kMinExtent);
    const float cylinder = std::max(0.f, std::abs(height) - 2.f * r);
    switch (axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

std::unique_ptr<BulletShape> Placed(std::unique_ptr<btCollisionShape> shape, const Vector3& center,
                                    const Quaternion& rotation) {
    auto built = std::make_unique<BulletShape>();
    if (center == Vector3(0.f) && rotation == IdentityRotation()) {
        built->Root = std::move(shape);
        return built;
    }
    // A Bullet primitive has no offset of its own, so a compound with one child carries it; false
    // leaves out the bounding-box tree, which a single child does not need.
    auto compound = std::make_unique<btCompoundShape>(false, 1);
    compound->addChildShape(btTransform(ToBullet(rotation), ToBullet(center)), shape.get());
    // btCompoundShape does not own its children, so Parts has to keep the shape alive while the
    // root uses it. The move must follow shape.get() above, or a null child would be added.
    built->Parts.push_back(std::move(shape));
    built->Root = std::move(compound);
    return built;
}

// ---- box ----------------------------------------------------------------------------------------

void BoxCollider::SetCenter(const Vector3& center) {
    _center = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
    _size = size;
    ShapeChanged();
}

// The centre keeps the sign of the scale, so a mirrored object mirrors the offset, while MakeBox
// drops the sign of the size.
std::unique_ptr<BulletShape> BoxCollider::BuildShape(const Vector3& scale) const {
    return Placed(MakeBox(_size * scale * 0.5f), _center * scale);
}

// ---- sphere -------------------------------------------------------------------------------------

void SphereCollider::SetCenter(const Vector3& center) {
    _center = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

std::unique_ptr<BulletShape> SphereCollider::BuildShape(const Vector3& scale) const {
    const float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return Placed(MakeSphere(_radius * s), _center * scale);
}

// ---- capsule ------------------------------------------------------------------------------------

void CapsuleCollider::SetCenter(const Vector3& center) {
    _center = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleAxis direction) {
    _direction = direction;
    ShapeChanged();
}

// With radius 0.5 and height 2 along y, scale (2, 1, 1) gives radius 1 and height 2, so no
// straight part remains.
std::unique_ptr<BulletShape> CapsuleCollider::BuildShape(const Vector3& scale) const {
    const int axis = static_cast<int>(_direction);
    return Placed(MakeCapsule(axis, _radius * CapsuleRadiusScale(axis, scale),
                              _height * std::abs(scale[axis])),
                  _center * scale);
}

// ---- compound -----------------------------------------------------------------------------------

void CompoundCollider::AddBox(const Vector3& center, const Vector3& size,
                              const Quaternion& rotation) {
    Part part;
    part.Type = PartType::Box;
    part.Center = center;
    part.Size = size;
    part.Rotation = rotation;
    _parts.push_back(part);
    ShapeChanged();
}

void CompoundCollider::AddSphere(const Vector3& center, float radius) {
    Part part;
    part.Type = PartType::Sphere;
    part.Center = center;
    part.Radius = radius;
    _parts.push_back(part);
    ShapeChanged();
}

void CompoundCollider::AddCapsule(const Vector3& center, float radius, float height,
                                  const Quaternion& rotation) {
    Part part;
    part.Type = PartType::Capsule;
    part.Center = center;
    part.Radius = radius;
    part.Height = height;
    part.Rotation = rotation;
    _parts.push_back(part);
    ShapeChanged();
}

// Replaces the whole list with one ShapeChanged call, where adding parts singly makes one call for
// each.
void CompoundCollider::SetParts(std::vector<Part> parts) {
    _parts = std::move(parts);
    ShapeChanged();
}

std::unique_ptr<BulletShape> CompoundCollider::BuildShape(const Vector3& scale) const {
    auto built = std::make_unique<BulletShape>();
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(_parts.size()));
    const float largest = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    for (const Part& part : _parts) {
        std::unique_ptr<btCollisionShape> shape;
        switch (part.Type) {
            case PartType::Box:
                // The size is scaled along the part's own axes, before its rotation: a box turned
                // 90 degrees about z under scale (2, 1, 1) grows along the object's y. The centre
                // is scaled along the object's axes.
                shape = MakeBox(part.Size * scale * 0.5f);
                break;
            case PartType::Sphere:
                shape = MakeSphere(part.Radius * largest);
                break;
            case PartType::Capsule:
                // Axis 1 is y; a part points another way through its Rotation.
                shape = MakeCapsule(1, part.Radius * CapsuleRadiusScale(1, scale),
                                    part.Height * std::abs(scale.y));
                break;
        }
        compound->addChildShape(btTransform(ToBullet(part.Rotation), ToBullet(part.Center * scale)),
                                shape.get());
        built->Parts.push_back(std::move(shape));
    }
    built->Root = std::move(compound);
    return built;
}

}  // namespace Engine

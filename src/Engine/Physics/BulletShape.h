#pragma once
// Internal to the physics world: a built Bullet shape with everything it needs kept alive, and
// conversions between engine and Bullet math.
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "Engine/Math/Vector.h"
#include "Engine/Mesh/Mesh.h"

namespace Engine {

struct BulletShape {
    // Declared so that destruction runs root, parts, triangle arrays, mesh data.
    std::shared_ptr<const Mesh> MeshData;
    std::unique_ptr<btTriangleIndexVertexArray> Triangles;
    std::vector<std::unique_ptr<btCollisionShape>> Parts;
    std::unique_ptr<btCollisionShape> Root;
};

inline btVector3 ToBullet(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBullet(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBullet(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

// Primitive shapes, centred on the origin; sizes already scaled.
std::unique_ptr<btCollisionShape> MakeBox(const Vector3& halfExtents);
std::unique_ptr<btCollisionShape> MakeSphere(float radius);
// A capsule along axis 0, 1 or 2 with this radius and total height.
std::unique_ptr<btCollisionShape> MakeCapsule(int axis, float radius, float height);
// One shape placed at center/rotation in the object's space (a compound only when it is offset).
std::unique_ptr<BulletShape> Placed(std::unique_ptr<btCollisionShape> shape, const Vector3& center,
                                    const Quaternion& rotation = IdentityRotation());

}  // namespace Engine

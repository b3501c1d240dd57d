#include "Engine/Physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "Engine/Log/Debug.h"
#include "Engine/Physics/BulletShape.h"
#include "Engine/Physics/TriangleListShape.h"

namespace Engine {

namespace {

// Up to this many triangles a mesh is tested triangle by triangle rather than through a tree:
// a cut ground tile has a few dozen, and is replaced in every step in which the hole moves.
constexpr std::size_t kMaxListedTriangles = 128;

}  // namespace

void MeshCollider::SetSharedMesh(std::shared_ptr<const Mesh> mesh) {
    _mesh = std::move(mesh);
    ShapeChanged();
}

std::unique_ptr<BulletShape> MeshCollider::BuildShape(const Vector3& scale) const {
    auto built = std::make_unique<BulletShape>();
    if (!_mesh || _mesh->Empty() || !_mesh->IsValid()) {
        if (_mesh && !_mesh->IsValid())
            Debug::LogError("MeshCollider on '" + Name() + "': the mesh has invalid triangles");
        built->Root = std::make_unique<btEmptyShape>();
        return built;
    }
    built->MeshData = _mesh;
    static_assert(sizeof(Vector3) == 3 * sizeof(btScalar), "vertices are read in place");
    static_assert(sizeof(std::uint32_t) == sizeof(int), "indices are read in place");
    // Bullet reads the arrays in place and never writes them for a static mesh.
    built->Triangles = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(_mesh->TriangleCount()),
        reinterpret_cast<int*>(const_cast<std::uint32_t*>(_mesh->Triangles.data())),
        static_cast<int>(3 * sizeof(std::uint32_t)), static_cast<int>(_mesh->Vertices.size()),
        const_cast<btScalar*>(&_mesh->Vertices.front().x), static_cast<int>(sizeof(Vector3)));
    // The scale is the triangle array's own, so that Bullet's tree is built once and at that
    // scale (scaling a built shape searches its tree before it is rebuilt, and there is none yet
    // if it was made without). Bullet would otherwise find the bounds by a support search over
    // every triangle, six times; a pass over the vertices gives the same box.
    built->Triangles->setScaling(ToBullet(scale));
    Vector3 lo = _mesh->Vertices.front() * scale, hi = lo;
    for (const Vector3& v : _mesh->Vertices) {
        lo = glm::min(lo, v * scale);
        hi = glm::max(hi, v * scale);
    }
    built->Triangles->setPremadeAabb(ToBullet(lo), ToBullet(hi));
    if (_mesh->TriangleCount() <= kMaxListedTriangles)
        built->Root = std::make_unique<TriangleListShape>(built->Triangles.get());
    else
        built->Root = std::make_unique<btBvhTriangleMeshShape>(
            built->Triangles.get(), /*useQuantizedAabbCompression=*/false);
    return built;
}

}  // namespace Engine

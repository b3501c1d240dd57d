#pragma once
// Internal to the physics world: a static triangle mesh that Bullet tests triangle by triangle,
// without a bounding-volume tree. For a mesh of a few dozen triangles (a cut ground tile) building
// the tree costs more than every later walk of the list saves, and such a mesh is replaced often.
// Bullet takes it for a concave shape of its own: contacts, ray and sweep tests go through
// processAllTriangles, as for any concave shape other than Bullet's tree, height field and
// signed distance field (the type Bullet reserves for custom concave shapes is taken by the
// latter, so this one wears the type of an external mesh library, which Bullet never examines).
#include <BulletCollision/CollisionShapes/btTriangleMeshShape.h>

namespace Engine {

class TriangleListShape final : public btTriangleMeshShape {
public:
    // The mesh's bounds are read from it when it has them premade (setPremadeAabb).
    explicit TriangleListShape(btStridingMeshInterface* mesh) : btTriangleMeshShape(mesh) {
        m_shapeType = FAST_CONCAVE_MESH_PROXYTYPE;
    }
    const char* getName() const override { return "TriangleList"; }
};

}  // namespace Engine

#pragma once
// A collider shaped by a triangle mesh, for static objects and kinematic bodies (a dynamic body
// cannot use one). The mesh can be replaced at any time, every physics step if need be: the new
// shape takes over at once, contacts with the old one are dropped, and bodies asleep on the old
// surface are woken where the new one no longer holds them. The collider keeps the mesh alive
// while it uses it; the previous mesh is released on replacement. An empty mesh collides with
// nothing.
#include <memory>

#include "Engine/Mesh/Mesh.h"
#include "Engine/Physics/Collider.h"

namespace Engine {

class MeshCollider : public Collider {
public:
    const std::shared_ptr<const Mesh>& SharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh);
    void SetMesh(Mesh mesh) { SetSharedMesh(std::make_shared<const Mesh>(std::move(mesh))); }

private:
    std::unique_ptr<BulletShape> BuildShape(const Vector3& scale) const override;
    std::shared_ptr<const Mesh> _mesh;
};

}  // namespace Engine

/*
 * Keeps a shape's outlines in local space and places them on request: CreateMesh sends the paths
 * through PlacedPath and lets the tessellator decide by winding what is filled, so the current
 * transform counts at each call.
 */
#include "Engine/Shapes2D/PolygonCollider2D.h"

#include "Engine/Core/Transform.h"
#include "Engine/Shapes2D/Tessellator.h"

namespace Engine {

const std::vector<Vector2>& PolygonCollider2D::GetPath(std::size_t index) const {
    // The result is a reference, so the empty path has to outlive the call.
    static const std::vector<Vector2> none;
    return index < _paths.size() ? _paths[index] : none;
}

void PolygonCollider2D::SetPath(std::size_t index, std::vector<Vector2> points) {
    // Setting path 2 of a one-path shape leaves path 1 empty.
    if (index >= _paths.size())
        _paths.resize(index + 1);
    _paths[index] = std::move(points);
}

std::vector<Vector2> PolygonCollider2D::PlacedPath(std::size_t index, bool useBodyPosition,
                                                   bool useBodyRotation) const {
    const Transform& t = GetTransform();
    const Vector3 scale = t.LossyScale();
    const Quaternion rotation = useBodyRotation ? t.Rotation() : IdentityRotation();
    const Vector3 offset = useBodyPosition ? t.Position() : Vector3(0.f);
    const std::vector<Vector2>& path = GetPath(index);
    std::vector<Vector2> placed;
    placed.reserve(path.size());
    for (const Vector2& p : path) {
        // z is dropped only after rotating: turned 90 degrees about x, (0, 2) becomes (0, 0, 2)
        // and lands at y = 0.
        const Vector3 world = rotation * Vector3(p.x * scale.x, p.y * scale.y, 0.f) + offset;
        placed.emplace_back(world.x, world.y);
    }
    return placed;
}

Mesh PolygonCollider2D::CreateMesh(bool useBodyPosition, bool useBodyRotation) const {
    std::vector<std::vector<Vector2>> placed(_paths.size());
    for (std::size_t i = 0; i < _paths.size(); ++i)
        placed[i] = PlacedPath(i, useBodyPosition, useBodyRotation);
    return TessellatePositive(placed);
}

}  // namespace Engine

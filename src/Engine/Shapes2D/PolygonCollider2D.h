#pragma once
// A 2D polygon shape made of several paths (closed outlines). The points lie in the object's local
// x/y plane (the 2D plane of the game: a 3D world's x maps to 2D x and its z to 2D y). The shape
// is what the paths fill under the positive winding rule, so an outline given counter-clockwise
// is solid and one given clockwise cuts it (see Tessellator.h). It takes no part in the 3D
// simulation; CreateMesh turns it into a ground mesh for a MeshCollider and the renderer.
#include <cstddef>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Math/Vector.h"
#include "Engine/Mesh/Mesh.h"

namespace Engine {

class PolygonCollider2D : public Component {
public:
    std::size_t PathCount() const { return _paths.size(); }
    // New paths are empty; surplus paths are dropped.
    void SetPathCount(std::size_t count) { _paths.resize(count); }
    // An empty path when index is out of range.
    const std::vector<Vector2>& GetPath(std::size_t index) const;
    // Grows the path count when index is past the end.
    void SetPath(std::size_t index, std::vector<Vector2> points);
    // Path 0.
    const std::vector<Vector2>& Points() const { return GetPath(0); }
    void SetPoints(std::vector<Vector2> points) { SetPath(0, std::move(points)); }

    // The filled shape as a ground mesh: each point is scaled by the object's lossy scale, then
    // rotated by its world rotation (useBodyRotation) and moved by its world position
    // (useBodyPosition), as a 3D point (x, y, 0); the resulting (x, y) becomes (x, 0, y).
    Mesh CreateMesh(bool useBodyPosition, bool useBodyRotation) const;
    // One path placed as CreateMesh places its points, in the 2D plane.
    std::vector<Vector2> PlacedPath(std::size_t index, bool useBodyPosition,
                                    bool useBodyRotation) const;

private:
    std::vector<std::vector<Vector2>> _paths;
};

}  // namespace Engine

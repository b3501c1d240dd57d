#pragma once
// Triangulation of 2D outlines with the GLU tessellator under the positive winding rule: a point
// is filled when the outlines wind around it a positive number of times. Give a solid outline
// counter-clockwise and a cut-out clockwise; a cut-out that pokes past the solid outline then cuts
// only the solid part, and one lying wholly outside changes nothing. Intersecting edges are split
// (new vertices are made where they cross).
//
// The result lies in the 3D ground plane: a 2D point (x, y) becomes (x, 0, y), normals point up
// (+y) and triangles are wound counter-clockwise seen from above.
#include <span>
#include <vector>

#include "Engine/Math/Vector.h"
#include "Engine/Mesh/Mesh.h"

namespace Engine {

// Paths with fewer than three usable points are skipped, as are non-finite points. Tessellator
// errors are logged and give an empty mesh. Reuses one tessellator per thread.
Mesh TessellatePositive(std::span<const std::vector<Vector2>> paths);

}  // namespace Engine

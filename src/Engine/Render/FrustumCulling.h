#pragma once
// Leaves out of a draw list what the camera cannot see: every instance whose bounding sphere (the
// unit shape's, through its model matrix) lies wholly outside one plane of the view frustum. Most
// of a large level is off screen at any time, and the software renderer pays for every vertex.
#include <array>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "Engine/Render/SceneDrawList.h"

namespace Engine {

// The six planes (a, b, c, d with a·x + b·y + c·z + d >= 0 inside) of a view-projection matrix.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& viewProjection);
// True when a sphere is at least partly inside every plane.
bool SphereVisible(const std::array<glm::vec4, 6>& planes, const Vector3& centre, float radius);
// Removes the invisible instances of every batch (and the batches left empty).
void CullToFrustum(SceneDrawList& list);

}  // namespace Engine

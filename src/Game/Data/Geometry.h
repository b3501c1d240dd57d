#pragma once
// Plane geometry of level outlines: points are (x, z) of the ground plane.
#include <span>

#include "Engine/Math/Vector.h"

namespace Gulpa::Geometry {

// Twice the signed area: positive for a counter-clockwise outline.
float SignedArea2(std::span<const Engine::Vector2> outline);
bool Contains(std::span<const Engine::Vector2> outline, Engine::Vector2 point);
// True when no two non-adjacent edges touch or cross.
bool IsSimple(std::span<const Engine::Vector2> outline);
// The point of the outline's edges nearest to point (a corner or a point along an edge).
Engine::Vector2 NearestOnEdges(std::span<const Engine::Vector2> outline, Engine::Vector2 point);

}  // namespace Gulpa::Geometry

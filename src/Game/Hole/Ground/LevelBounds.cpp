/*
 * Tests points against the level's outline and moves those outside to just within its nearest
 * edge.
 */
#include "Game/Hole/Ground/LevelBounds.h"

#include <glm/geometric.hpp>

#include "Game/Data/Geometry.h"

namespace Gulpa {

bool LevelBounds::Contains(Engine::Vector2 point) const {
    return _outline.size() < 3 || Geometry::Contains(_outline, point);
}

Engine::Vector2 LevelBounds::Limit(Engine::Vector2 point, Engine::Vector2 fallback) const {
    if (Contains(point))
        return point;
    const Engine::Vector2 onEdge = Geometry::NearestOnEdges(_outline, point);
    // From outside, the way to the nearest edge point goes on inwards.
    const Engine::Vector2 inwards = onEdge - point;
    const float length = glm::length(inwards);
    if (length > 0.f) {
        // With an edge at x = 5, a point at 5.1 lands at 4.999.
        const Engine::Vector2 inside = onEdge + inwards * (kInset / length);
        if (Contains(inside))
            return inside;
    }
    // In a very sharp corner the inset point can fall outside again.
    return Contains(fallback) ? fallback : onEdge;
}

}  // namespace Gulpa

#pragma once
// Where the layout modifiers put the i-th of n arranged objects, given the modifier's world
// position: a row (ArrayMod) or a circle (CircleMod). Level content uses the same arrangement to
// lay out its rows and rings, so a layout in a level file looks as the modifier would make it.
#include <cstddef>

#include "Engine/Math/Vector.h"

namespace Gulpa::LayoutArrangement {

// A row stepping by offset (x along world x, y along world z) from origin; centred on origin
// along x (plus offsetFromCenter) when fromCenter, where only x moves.
Engine::Vector3 InRow(const Engine::Vector3& origin, std::size_t i, std::size_t n,
                      Engine::Vector2 offset, bool fromCenter, float offsetFromCenter);

// Evenly on a circle round origin, the first at angleOffset (radians; 0 is +z, then towards +x).
Engine::Vector3 OnCircle(const Engine::Vector3& origin, std::size_t i, std::size_t n, float radius,
                         float angleOffset);

}  // namespace Gulpa::LayoutArrangement

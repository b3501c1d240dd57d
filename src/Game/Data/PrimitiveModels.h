#pragma once
// The primitives content records are built from: visible parts and collider shapes.
#include <string>
#include <vector>

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector.h"

namespace Gulpa {

enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder };

// One visible primitive. Size is the full extent: a box's edges; a sphere's diameter (x); a
// capsule's or cylinder's diameter (x) and height (y) along its local up axis.
struct PrimitivePart {
    std::string Name;
    PrimitiveShape Shape = PrimitiveShape::Box;
    Engine::Vector3 Size{1.f};
    Engine::Vector3 Offset{0.f};
    Engine::Vector3 Rotation{0.f};  // Euler angles in degrees
    Engine::Color Colour = Engine::Color::White();
};

enum class ColliderShape { Box, Sphere, Capsule, Compound };

struct ColliderPart {
    ColliderShape Shape = ColliderShape::Box;  // never Compound
    Engine::Vector3 Size{1.f};
    Engine::Vector3 Center{0.f};
    Engine::Vector3 Rotation{0.f};
};

// A collider: one simple shape, or a compound of several (Parts).
struct ColliderSpec {
    ColliderShape Shape = ColliderShape::Box;
    Engine::Vector3 Size{1.f};
    Engine::Vector3 Center{0.f};
    Engine::Vector3 Rotation{0.f};
    std::vector<ColliderPart> Parts;
};

}  // namespace Gulpa

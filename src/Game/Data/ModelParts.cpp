/*
 * Copies a content model's primitives into render parts, one for one and in the same order,
 * mapping each shape to the renderer's and passing the Euler angles through Engine::Euler.
 */
#include "Game/Data/ModelParts.h"

namespace Gulpa {

namespace {

Engine::RenderShape ShapeOf(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Box:
            return Engine::RenderShape::Box;
        case PrimitiveShape::Sphere:
            return Engine::RenderShape::Sphere;
        case PrimitiveShape::Capsule:
            return Engine::RenderShape::Capsule;
        case PrimitiveShape::Cylinder:
            return Engine::RenderShape::Cylinder;
    }
    // Reached only by a value outside the enumeration, which is then drawn as a box.
    return Engine::RenderShape::Box;
}

}  // namespace

std::vector<Engine::RenderPart> RenderParts(const std::vector<PrimitivePart>& parts) {
    std::vector<Engine::RenderPart> out;
    out.reserve(parts.size());
    for (const PrimitivePart& part : parts)
        out.push_back({ShapeOf(part.Shape), part.Size, part.Offset, Engine::Euler(part.Rotation),
                       part.Colour});
    return out;
}

}  // namespace Gulpa

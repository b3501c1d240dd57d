#pragma once
// The unit primitives of RenderShape as triangle meshes with normals, built once. A capsule is
// drawn as a cylinder and two spheres, so it has no mesh of its own (Unit returns the cylinder).
#include "Engine/Mesh/Mesh.h"
#include "Engine/Render/MeshRenderer.h"

namespace Engine::PrimitiveMeshes {

const Mesh& Unit(RenderShape shape);
// Segments around the round shapes (also the rings of latitude times two for the sphere).
inline constexpr int kSegments = 12;

}  // namespace Engine::PrimitiveMeshes

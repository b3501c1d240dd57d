#pragma once
// The primitives of a content model (a collectable skin, the boss, a projectile) as the
// renderer's parts.
#include <vector>

#include "Engine/Render/MeshRenderer.h"
#include "Game/Data/PrimitiveModels.h"

namespace Gulpa {

std::vector<Engine::RenderPart> RenderParts(const std::vector<PrimitivePart>& parts);

}  // namespace Gulpa

#pragma once
// A shooter button's picture of its kind: the collectable's own primitives drawn flat as UI
// images, seen along the model's thinnest axis (its broad side), each part as the rectangle or
// disc it covers, scaled to fit the given size and centred in holder.
#include <vector>

#include "Engine/Core/Transform.h"
#include "Engine/Math/Vector.h"
#include "Game/Data/PrimitiveModels.h"

namespace Gulpa {

// Draws the parts into holder; false (nothing drawn) when there are none.
bool DrawPrimitiveIcon(Engine::Transform& holder, const std::vector<PrimitivePart>& parts,
                       Engine::Vector2 size);

}  // namespace Gulpa

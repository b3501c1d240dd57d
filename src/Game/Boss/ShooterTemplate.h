#pragma once
// The shooter button the monster sequence creates per collected kind: the kind's disc with its
// glyph (the fire button), the bullets left in a corner, and the tap hint hand, hidden until the
// sequence picks the first shooter. Its values are the fallback for a kind without a table row:
// a grey disc with "?", a plain projectile of damage 1, one per firing step.
#include "Engine/Core/Template.h"

namespace Gulpa {

Engine::Template ShooterTemplate();

}  // namespace Gulpa

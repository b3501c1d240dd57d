#pragma once
// The dialogs beside the gameplay: no-internet dialog and overlay, rate prompt, the
// no-advertisement toast, and the screen keeper.
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"

namespace Gulpa::Scenes {

struct DialogsRefs {};

// Builds the dialogs under the HUD canvas (the persistent ones as their own roots).
DialogsRefs BuildDialogs(Engine::Transform& canvas);

}  // namespace Gulpa::Scenes

#pragma once
// The gameplay panels the UI controller opens: time-up and revive, the attempt reward with the
// multiplier spinner and the coin flight, the tutorial view, and the currency bar.
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"

namespace Gulpa {
class UiController;
}

namespace Gulpa::Scenes {

struct GamePanelsRefs {};

// Builds the panels under the HUD canvas and hands them to the UI controller.
GamePanelsRefs BuildGamePanels(Engine::Transform& canvas, UiController& ui);

}  // namespace Gulpa::Scenes

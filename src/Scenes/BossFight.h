#pragma once
// The monster sequence: the controller that turns the haul into shooters, the boss with its
// arena, health bar and overlays, and the fire panel the shooters are created in.
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Scenes/BoosterWidgets.h"

namespace Gulpa::Scenes {

struct BossFightRefs {};

// Builds the fight; bossPanel is the (inactive) root shown for each fight, canvas the HUD canvas.
BossFightRefs BuildBossFight(Engine::Transform& canvas, Engine::GameObject& bossPanel,
                             const BoosterWidgetsRefs& boosters);

}  // namespace Gulpa::Scenes

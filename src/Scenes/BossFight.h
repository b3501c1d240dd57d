#pragma once
// The monster sequence: the controller that turns the haul into shooters, the boss with
// its arena, health bar and overlays, and the fire panel the shooters are created in.
//
// The boss sequence root (bossPanel, a scene root, inactive between fights) holds the arena: the
// boss at the boss model's start point facing the hole at the origin, with its collider (tag
// "Boss"), the aim point and a world-space health bar above it, and the final trigger on its
// path (tag "BossTrigger"). The screen part lives on the HUD canvas: the overlays (tap-to-fire,
// fight intro) and the fire panel, which the boss shows once it has landed.
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/UI/Selectable.h"
#include "Scenes/BoosterWidgets.h"

namespace Gulpa {
class BossAnimPanel;
class BossController;
class HealthBar;
class MonsterController;
}  // namespace Gulpa

namespace Gulpa::Scenes {

inline constexpr const char* kBossTriggerTag = "BossTrigger";

struct BossFightRefs {
    MonsterController* Monster = nullptr;  // owns the shooter template (shooterPrefab)
    BossController* Boss = nullptr;
    HealthBar* Health = nullptr;
    BossAnimPanel* Overlays = nullptr;
    Engine::GameObject* BossPanel = nullptr;  // the boss sequence root
    Engine::Transform* FireHolder = nullptr;  // the fire panel; its children are the shooters
    Engine::GameObject* TriggerPoint = nullptr;
};

// Builds the fight; bossPanel is the (inactive) root shown for each fight, canvas the HUD canvas.
// Booster references left empty get hidden stand-ins, so that the sequence can show and hide them.
BossFightRefs BuildBossFight(Engine::Transform& canvas, Engine::GameObject& bossPanel,
                             const BoosterWidgetsRefs& boosters);

// The fire buttons of the shooters now on the fire panel, in panel order (the collected map's).
std::vector<Engine::Button*> FireButtons(const BossFightRefs& refs);

// Presses or releases a fire button as the event system does for a finger on it: selects it and
// sends the pointer down, or sends the pointer up. For the bot and tests; a player presses
// through the input model.
void PressFireButton(Engine::Button& button);
void ReleaseFireButton(Engine::Button& button);

}  // namespace Gulpa::Scenes

#pragma once
// The booster widgets of the gameplay screen: the permanent boosters with their controller and
// first-level tutorial, the temporary booster buttons with theirs.
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"

namespace Gulpa::Scenes {

struct BoosterWidgetsRefs {
    // The button objects the monster sequence shows and hides.
    Engine::GameObject* TimeBooster = nullptr;
    Engine::GameObject* SizeBooster = nullptr;
    Engine::GameObject* PowerBooster = nullptr;
    Engine::GameObject* TempTimeBooster = nullptr;
    Engine::GameObject* TempMagnetBooster = nullptr;
    Engine::GameObject* TempSpeedBooster = nullptr;
    Engine::GameObject* TempBoosterTutorial = nullptr;
};

// Builds the widgets under the HUD canvas.
BoosterWidgetsRefs BuildBoosterWidgets(Engine::Transform& canvas);

}  // namespace Gulpa::Scenes

#pragma once
// The booster widgets of the gameplay screen: the permanent boosters with their controller
// and first-level tutorial, the temporary booster buttons with theirs.
//
// Layout on the 1080x1920 canvas: the time, size and power boosters in a row near the bottom,
// above the banner; the temporary boosters in a column at the right edge; each tutorial's
// highlights lie over the widgets they point at. Every widget starts hidden: the booster
// controller shows the permanent ones after a level load, the monster sequence the temporary
// ones and their tutorial.
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/UI/Selectable.h"

namespace Gulpa {
class BoosterController;
class BoosterTutorialController;
class PowerBooster;
class RewardAdButton;
class SizeBooster;
class TempBoosterController;
class TempBoosterTutorialController;
class TempMagnetBooster;
class TempSpeedBooster;
class TempTimeBooster;
class TimeBooster;
}  // namespace Gulpa

namespace Gulpa::Scenes {

struct BoosterWidgetsRefs {
    // The button objects the monster sequence shows and hides: the permanent widgets' holders
    // (their widget objects stay active on every level but the tutorial level, listening) and the
    // temporary boosters' own objects.
    Engine::GameObject* TimeBooster = nullptr;
    Engine::GameObject* SizeBooster = nullptr;
    Engine::GameObject* PowerBooster = nullptr;
    Engine::GameObject* TempTimeBooster = nullptr;
    Engine::GameObject* TempMagnetBooster = nullptr;
    Engine::GameObject* TempSpeedBooster = nullptr;
    Engine::GameObject* TempBoosterTutorial = nullptr;

    // The controllers that set the widgets up after each level load.
    BoosterController* Controller = nullptr;
    TempBoosterController* TempController = nullptr;

    // The permanent widgets (components on the widget objects), their buy buttons and the
    // advertisement buttons in their badges.
    Gulpa::TimeBooster* Time = nullptr;
    Gulpa::SizeBooster* Size = nullptr;
    Gulpa::PowerBooster* Power = nullptr;
    Engine::Button* TimeBuyButton = nullptr;
    Engine::Button* SizeBuyButton = nullptr;
    Engine::Button* PowerBuyButton = nullptr;
    RewardAdButton* TimeAdButton = nullptr;
    RewardAdButton* SizeAdButton = nullptr;
    RewardAdButton* PowerAdButton = nullptr;

    // The temporary boosters and their advertisement buttons (on the same objects).
    Gulpa::TempTimeBooster* TempTime = nullptr;
    Gulpa::TempMagnetBooster* TempMagnet = nullptr;
    Gulpa::TempSpeedBooster* TempSpeed = nullptr;
    RewardAdButton* TempTimeAdButton = nullptr;
    RewardAdButton* TempMagnetAdButton = nullptr;
    RewardAdButton* TempSpeedAdButton = nullptr;

    // The tutorials: the first real level's booster tutorial and the one-time temporary booster
    // tutorial (its object is TempBoosterTutorial), with their highlights (buttons bound to the
    // tutorial's OnClick).
    BoosterTutorialController* Tutorial = nullptr;
    Engine::GameObject* TutorialTimeHighlight = nullptr;
    Engine::GameObject* TutorialSizeHighlight = nullptr;
    Engine::GameObject* TutorialPowerHighlight = nullptr;
    TempBoosterTutorialController* TempTutorial = nullptr;
    Engine::GameObject* TempTutorialTimeHighlight = nullptr;
    Engine::GameObject* TempTutorialMagnetHighlight = nullptr;
    Engine::GameObject* TempTutorialSpeedHighlight = nullptr;
};

// Builds the widgets under the HUD canvas.
BoosterWidgetsRefs BuildBoosterWidgets(Engine::Transform& canvas);

}  // namespace Gulpa::Scenes

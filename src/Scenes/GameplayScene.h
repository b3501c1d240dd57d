#pragma once
// The gameplay scene: the game flow with its level, hole, clock and UI controllers, the ground
// with its three colliders, the hole with its trigger, 2D outline and world-space UI, the detector
// for fallen props below the ground, the camera rig (two nested rig transforms and the camera),
// the HUD canvas with its widgets and the floating joystick, an event system and the sound
// controller. Builders wire
// the designer references; Awake and OnEnable run once the build has returned.
#include "Engine/Camera/Camera.h"
#include "Engine/UI/FloatingJoystick.h"
#include "Scenes/AdsTestPanel.h"
#include "Scenes/BoosterWidgets.h"
#include "Scenes/BossFight.h"
#include "Scenes/Dialogs.h"
#include "Scenes/GamePanels.h"

namespace Gulpa {
class ClockController;
class ClockView;
class FallenDetector;
class Ground;
class GulpaGameController;
class HoleCameraController;
class HoleController;
class HoleJoystick;
class LevelController;
class SoundsController;
class UiController;
}  // namespace Gulpa

namespace Gulpa::Scenes {

inline constexpr const char* kGameplaySceneName = "Gameplay";

// The hole's outline at scale 1: a 64-point circle of this radius.
inline constexpr int kHoleOutlinePoints = 64;
inline constexpr float kHoleRadius = 0.5f;
inline constexpr float kDetectorDepth = -3.f;

struct GameplaySceneRefs {
    GulpaGameController* Flow = nullptr;
    LevelController* Level = nullptr;
    HoleController* Hole = nullptr;
    ClockController* Clock = nullptr;
    ClockView* ClockDisplay = nullptr;
    UiController* Ui = nullptr;
    HoleCameraController* CameraRig = nullptr;
    Gulpa::Ground* Ground = nullptr;
    FallenDetector* Detector = nullptr;
    Engine::FloatingJoystick* Joystick = nullptr;
    HoleJoystick* JoystickRules = nullptr;
    Engine::Camera* MainCamera = nullptr;
    SoundsController* Sounds = nullptr;
    BoosterWidgetsRefs Boosters;
    GamePanelsRefs Panels;
    BossFightRefs Boss;
    DialogsRefs Dialogs;
    AdsTestPanelRefs AdsTests;  // empty unless the setting asks for the panel
};

// Builds the scene's objects into the current world and returns its references.
GameplaySceneRefs BuildGameplayScene();

// Registers the scene under kGameplaySceneName with the current world (once per world); returns
// its build index.
int RegisterGameplayScene();

// The references of the scene built last (empty before the first build, and again once that
// scene's objects are gone).
const GameplaySceneRefs& LastGameplayScene();

}  // namespace Gulpa::Scenes

/*
 * Scales two camera rigs by level, keeps the booster rig on the hole and switches the field of
 * view, driven by events between OnEnable and OnDisable. AddCameraData collects one pair of scales
 * per camera row, so the component must be subscribed before those rows are sent; the level events
 * then pick from these lists through ScaleRig. ZoomState links the two halves: while it is set,
 * ScaleRig leaves the rigs alone.
 */
#include "Game/Hole/Camera/HoleCameraController.h"

#include <algorithm>

#include "Engine/Camera/CameraTweens.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Tween/Tweens.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

using ZarnKit::Events::Action;
using ZarnKit::Events::AddCameraDataEvent;
using ZarnKit::Events::EventManager;
using ZarnKit::Events::UpdateBoosterCamEvent;
using ZarnKit::Events::UpdateGameplayCamEvent;

void HoleCameraController::OnEnable() {
    EventManager::OnAddCameraDataEvent +=
        AddCameraDataEvent(this, &HoleCameraController::AddCameraData);
    EventManager::OnUpdateBoosterCamScale +=
        UpdateBoosterCamEvent(this, &HoleCameraController::UpdateBoosterCamScale);
    EventManager::OnUpdateGameplayCamScale +=
        UpdateGameplayCamEvent(this, &HoleCameraController::UpdateGameplayCamScale);
    EventManager::OnZoomCamera += Action<bool>(this, &HoleCameraController::ZoomCamera);
    EventManager::OnGameLoadingComplete += Action<>(this, &HoleCameraController::SetCamForGameplay);
    EventManager::OnStartMonsterSequence +=
        Action<>(this, &HoleCameraController::OnMonsterSequenceStarted);
}

// Mirrors OnEnable entry by entry; a subscription added there needs its removal here, or the event
// would keep calling this object.
void HoleCameraController::OnDisable() {
    EventManager::OnAddCameraDataEvent -=
        AddCameraDataEvent(this, &HoleCameraController::AddCameraData);
    EventManager::OnUpdateBoosterCamScale -=
        UpdateBoosterCamEvent(this, &HoleCameraController::UpdateBoosterCamScale);
    EventManager::OnUpdateGameplayCamScale -=
        UpdateGameplayCamEvent(this, &HoleCameraController::UpdateGameplayCamScale);
    EventManager::OnZoomCamera -= Action<bool>(this, &HoleCameraController::ZoomCamera);
    EventManager::OnGameLoadingComplete -= Action<>(this, &HoleCameraController::SetCamForGameplay);
    EventManager::OnStartMonsterSequence -=
        Action<>(this, &HoleCameraController::OnMonsterSequenceStarted);
}

void HoleCameraController::Start() {
    if (!MainCam)
        MainCam = Engine::Camera::Main();
}

// Moves only the booster rig; the gameplay rig is nested in it and follows.
void HoleCameraController::Update() {
    if (BoosterCamT && HoleT)
        BoosterCamT->SetPosition(HoleT->Position());
}

// Both lists grow together, so one index means the same step in each, in the order the rows
// arrive.
void HoleCameraController::AddCameraData(float boosterScale, float gameplayScale) {
    _boosterScales.push_back(boosterScale);
    _gameplayScales.push_back(gameplayScale);
}

void HoleCameraController::ScaleRig(Engine::Transform* rig, const std::vector<float>& scales,
                                    int level, bool animate) {
    // Without rows there is nothing to clamp to: a configuration fault, left unscaled.
    if (scales.empty() || !rig)
        return;
    // Levels past the end use the last scale: with 3 scales, level 5 gives index 2. Negatives are
    // caught before the cast, which would turn -1 into a huge number and pick the last scale
    // instead of the first.
    const std::size_t index =
        level < 0 ? 0 : std::min(static_cast<std::size_t>(level), scales.size() - 1);
    const float s = scales[index];
    if (ZoomState)
        return;
    if (animate)
        Engine::Tweens::Scale(*rig, s, kRigScaleDuration).SetEase(Engine::Ease::Linear);
    else
        rig->SetLocalScale(Engine::Vector3(s));
}

void HoleCameraController::UpdateBoosterCamScale(int level, bool animate) {
    ScaleRig(BoosterCamT, _boosterScales, level, animate);
}

void HoleCameraController::UpdateGameplayCamScale(int level, bool animate) {
    ScaleRig(GameplayCamT, _gameplayScales, level, animate);
}

// True toggles with a tween: from 60 to 75 over 0.7 s, and back on the next call. False ends the
// zoom at once. The camera is looked up here too, as an event may come before Start.
void HoleCameraController::ZoomCamera(bool isDuringGameplay) {
    if (!MainCam)
        MainCam = Engine::Camera::Main();
    if (isDuringGameplay) {
        ZoomState = !ZoomState;
        if (!MainCam)
            return;
        // Stops a zoom still under way, so that two tweens do not drive the field of view at once.
        Engine::Tweens::Kill(*MainCam);
        Engine::Tweens::FieldOfView(*MainCam, ZoomState ? ZoomFov : DefaultFov, kZoomDuration);
        return;
    }
    ZoomState = false;
    if (!MainCam)
        return;
    Engine::Tweens::Kill(*MainCam);
    MainCam->SetFieldOfView(DefaultFov);
}

void HoleCameraController::SetCamForGameplay() {
    ZoomCamera(false);
}

void HoleCameraController::OnMonsterSequenceStarted() {
    if (MainCam)
        MainCam->SetFieldOfView(DefaultFov);
    for (Engine::Transform* rig : {BoosterCamT, GameplayCamT}) {
        if (!rig)
            continue;
        // Killed before the reset, since a running scale tween would overwrite the 1 on its next
        // step.
        Engine::Tweens::Kill(*rig);
        rig->SetLocalScale(Engine::Vector3(1.f));
    }
    // Clears ZoomState, so ScaleRig works again, and stops a running zoom tween.
    ZoomCamera(false);
}

}  // namespace Gulpa

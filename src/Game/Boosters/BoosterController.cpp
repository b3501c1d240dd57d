/*
 * Prepares the booster widgets each time game loading completes, subscribing while enabled and
 * choosing by the profile's level index. Widgets left null are skipped.
 */
#include "Game/Boosters/BoosterController.h"

#include "Engine/Core/GameObject.h"
#include "Game/Boosters/BoosterTutorialController.h"
#include "Game/Boosters/PowerBooster.h"
#include "Game/Boosters/SizeBooster.h"
#include "Game/Boosters/TimeBooster.h"
#include "Game/Data/Profile.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

void BoosterController::OnEnable() {
    ZarnKit::Events::EventManager::OnGameLoadingComplete +=
        ZarnKit::Events::Action<>(this, &BoosterController::OnGameLoadingComplete);
}

void BoosterController::OnDisable() {
    // Builds the same object and method pair as OnEnable, so the removal names the handler that
    // was added.
    ZarnKit::Events::EventManager::OnGameLoadingComplete -=
        ZarnKit::Events::Action<>(this, &BoosterController::OnGameLoadingComplete);
}

void BoosterController::OnGameLoadingComplete() {
    const bool show = Profile::Level() != 0;
    for (Engine::Component* widget : std::initializer_list<Engine::Component*>{
             timeBooster, sizeBooster, powerBooster, boosterTutorialController})
        if (widget)
            widget->GetGameObject().SetActive(show);
    // At level 0 the widgets were just hidden, so their texts and cached rows are left as they
    // were.
    if (!show)
        return;
    if (timeBooster)
        timeBooster->Initialize_Booster();
    if (sizeBooster)
        sizeBooster->Initialize_Booster();
    if (powerBooster)
        powerBooster->Initialize_Booster();
}

}  // namespace Gulpa

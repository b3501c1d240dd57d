/*
 * Listens for the end of a level load while active and then decides what the temporary booster
 * buttons do on that level. Profile::Level() picks one path for the whole set, hide or refresh.
 * OnDisable removes the same object and method pair that OnEnable added.
 */
#include "Game/Boosters/TempBoosterController.h"

#include "Engine/Core/GameObject.h"
#include "Game/Boosters/TempMagnetBooster.h"
#include "Game/Boosters/TempSpeedBooster.h"
#include "Game/Boosters/TempTimeBooster.h"
#include "Game/Data/Profile.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

void TempBoosterController::OnEnable() {
    ZarnKit::Events::EventManager::OnGameLoadingComplete +=
        ZarnKit::Events::Action<>(this, &TempBoosterController::OnGameLoadingComplete);
}

void TempBoosterController::OnDisable() {
    ZarnKit::Events::EventManager::OnGameLoadingComplete -=
        ZarnKit::Events::Action<>(this, &TempBoosterController::OnGameLoadingComplete);
}

void TempBoosterController::OnGameLoadingComplete() {
    const std::initializer_list<TempBoosterBase*> boosters{tempMagnetBooster, tempSpeedBooster,
                                                           tempTimeBooster};
    const bool tutorialLevel = Profile::Level() == 0;
    for (TempBoosterBase* booster : boosters) {
        // A button left unset is skipped, so the others are still handled.
        if (!booster)
            continue;
        if (tutorialLevel)
            booster->GetGameObject().SetActive(false);
        else
            booster->Initialize_Booster();
    }
}

}  // namespace Gulpa

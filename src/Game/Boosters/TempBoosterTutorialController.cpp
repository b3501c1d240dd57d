/*
 * Turns a press on the tutorial's highlight into one free magnet, fired straight to the hub
 * without the button's own Use path.
 */
#include "Game/Boosters/TempBoosterTutorialController.h"

#include "Audio/SoundsController.h"
#include "Game/Boosters/TempMagnetBooster.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

void TempBoosterTutorialController::OnClick() {
    // An unset highlight counts as not up, so without a magnet highlight the press does nothing.
    const bool timeUp = Tut_TimeBooster && Tut_TimeBooster->ActiveSelf();
    const bool magnetUp = Tut_MagnetBooster && Tut_MagnetBooster->ActiveSelf();
    if (timeUp || !magnetUp)
        return;
    SoundsController::PlaySound(SoundType::TempBooster_Magnet);
    ZarnKit::Events::EventManager::DoFireApplyTempMagnetBoosterEvent();
    if (MagnetBooster_)
        MagnetBooster_->DisableThisButton();
    GetGameObject().SetActive(false);
}

}  // namespace Gulpa

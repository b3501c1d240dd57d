/*
 * Runs the magnet widget's tap through the shared payment, whose ApplyBooster call comes back here
 * to fire the event.
 */
#include "Game/Boosters/MagnetBooster.h"

#include "Engine/Log/Debug.h"
#include "Engine/Text/Culture.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

using ZarnKit::Events::EventManager;

std::string MagnetBooster::RewardText(float reward) const {
    return "x" + Engine::Culture::Current().FormatFloat(reward);
}

void MagnetBooster::OnTap() {
    Engine::Debug::Log("Magnet Booster Pressed");
    PayByStoredCount();
    // Repeats the payment's own refresh, this time after the booster was applied.
    UpdateBoosterUi();
}

void MagnetBooster::ApplyBooster() {
    EventManager::DoFireApplyMagnetBoosterEvent();
}

}  // namespace Gulpa

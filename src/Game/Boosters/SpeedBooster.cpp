/*
 * Runs the speed widget's tap through the shared payment, which calls ApplyBooster to send the
 * cached reward.
 */
#include "Game/Boosters/SpeedBooster.h"

#include "Engine/Log/Debug.h"
#include "Engine/Text/Culture.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

using ZarnKit::Events::EventManager;

std::string SpeedBooster::RewardText(float reward) const {
    return "x" + Engine::Culture::Current().FormatFloat(reward);
}

void SpeedBooster::OnTap() {
    Engine::Debug::Log("Speed Booster Pressed");
    PayByStoredCount();
    // Repeats the payment's own refresh, this time after the booster was applied.
    UpdateBoosterUi();
}

void SpeedBooster::ApplyBooster() {
    EventManager::DoFireApplySpeedBoosterEvent(boosterReward, false);
}

}  // namespace Gulpa

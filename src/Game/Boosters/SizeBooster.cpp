/*
 * Turns a size level into two events, the hole's scale and the camera step, for tapped and
 * advertisement levels alike.
 */
#include "Game/Boosters/SizeBooster.h"

#include "Analytics/AnalyticsManager.h"
#include "Engine/Text/Culture.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

using ZarnKit::Events::EventManager;

std::string SizeBooster::RewardText(float reward) const {
    return "x" + Engine::Culture::Current().FormatFloat(reward);
}

std::string SizeBooster::TapLogLine() const {
    return "Size Booster Pressed";
}

void SizeBooster::ApplyBooster() {
    // boosterReward is the cached value, so UpdateBoosterUi must have run for the row being
    // applied.
    EventManager::DoFireApplySizeBoosterEvent(boosterReward, false);
    EventManager::DoFireUpdateBoosterCamScale(CurrentLevel(), true);
    AnalyticsManager::LogBoostSizeUsed(LevelIndex(), LevelAttempts());
}

void SizeBooster::GrantAdLevel(float reward) {
    EventManager::DoFireApplySizeBoosterEvent(reward, false);
    // Sent before RaiseLevel: a grant at level 3 sends 3 and then stores 4.
    EventManager::DoFireUpdateBoosterCamScale(CurrentLevel(), true);
    RaiseLevel();
    UpdateBoosterUi();
}

}  // namespace Gulpa

/*
 * Supplies the time booster's part of the shared purchase flow: its texts, its hub event and its
 * stored bonus. A paid tap reaches ApplyBooster and AddLastingReward as separate steps, while an
 * advertisement reward does both jobs in GrantAdLevel.
 */
#include "Game/Boosters/TimeBooster.h"

#include "Analytics/AnalyticsManager.h"
#include "Engine/Text/Culture.h"
#include "Game/Data/Profile.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

using ZarnKit::Events::EventManager;

std::string TimeBooster::RewardText(float reward) const {
    return "+" + Engine::Culture::Current().FormatFloat(reward) + "s";
}

std::string TimeBooster::TapLogLine() const {
    return std::string("Timmer Booster Pressed \n isMax = {0}") + (isMax ? "True" : "False");
}

void TimeBooster::ApplyBooster() {
    EventManager::DoFireApplyTimeBoosterEvent(static_cast<int>(boosterReward));
    AnalyticsManager::LogBoostTimeUsed(LevelIndex(), LevelAttempts());
}

// Adds to the stored bonus instead of replacing it: 5 stored and a reward of 3 leave 8.
void TimeBooster::AddLastingReward(float reward) {
    Profile::AppliedBoosterReward_Set(
        BoosterType::Timer, Profile::AppliedBoosterReward_Get(BoosterType::Timer) + reward);
}

// The reward comes in as an argument, so raising the level first does not change the amount sent
// to the hub.
void TimeBooster::GrantAdLevel(float reward) {
    AddLastingReward(reward);
    RaiseLevel();
    UpdateBoosterUi();
    EventManager::DoFireApplyTimeBoosterEvent(static_cast<int>(reward));
}

}  // namespace Gulpa

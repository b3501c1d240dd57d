/*
 * Adds power rewards to the profile for tapped and advertisement levels alike, through one helper
 * that stores the total and then fires the event.
 */
#include "Game/Boosters/PowerBooster.h"

#include "Analytics/AnalyticsManager.h"
#include "Engine/Text/Culture.h"
#include "Game/Data/Profile.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

using ZarnKit::Events::EventManager;

namespace {

void AddPower(float reward) {
    Profile::SetPower(Profile::Power() + reward);
    EventManager::DoFireApplyPowerBoosterEvent(reward);
}

}  // namespace

std::string PowerBooster::RewardText(float reward) const {
    return "x" + Engine::Culture::Current().FormatFloat(reward);
}

std::string PowerBooster::TapLogLine() const {
    return "Power Booster Pressed";
}

void PowerBooster::ApplyBooster() {
    // Uses the reward cached by the last UpdateBoosterUi, so that call must come first.
    AddPower(boosterReward);
    AnalyticsManager::LogBoostPowerUsed(LevelIndex(), LevelAttempts());
}

void PowerBooster::GrantAdLevel(float reward) {
    // Adds the reward passed in, not the cached one; the refresh below then loads the new level's
    // row.
    AddPower(reward);
    RaiseLevel();
    UpdateBoosterUi();
}

}  // namespace Gulpa

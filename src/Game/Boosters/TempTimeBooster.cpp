/*
 * Reads the extra-time row's reward for the button's label and for the whole seconds sent to the
 * hub.
 */
#include "Game/Boosters/TempTimeBooster.h"

#include "Analytics/AnalyticsManager.h"
#include "Engine/Text/Culture.h"
#include "Game/Boosters/TempBoosterController.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

using ZarnKit::Events::EventManager;

namespace {

float Reward() {
    return TempBoosterController::GetTempBoosterData(TempBoosterType::ExtraTime).Reward;
}

}  // namespace

void TempTimeBooster::InitilizeBooster() {
    if (inGameBoosterRewardText)
        inGameBoosterRewardText->SetText("+" + Engine::Culture::Current().FormatFloat(Reward()) +
                                         "s");
}

void TempTimeBooster::ApplyTempBooster() {
    // The cast drops the fraction: a reward of 7.9 sends 7 seconds.
    EventManager::DoFireApplyTempTimeBoosterEvent(static_cast<int>(Reward()));
    AnalyticsManager::LogBoostTempTimeUsed(LevelIndex(), LevelAttempts());
}

}  // namespace Gulpa

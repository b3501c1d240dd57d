/*
 * Reads the speed row's reward from the booster table and uses it twice, as the button's label and
 * as the amount sent to the hub.
 */
#include "Game/Boosters/TempSpeedBooster.h"

#include "Analytics/AnalyticsManager.h"
#include "Engine/Text/Culture.h"
#include "Game/Boosters/TempBoosterController.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

using ZarnKit::Events::EventManager;

namespace {

// Read on every use and not cached, so label and effect follow the table's current row.
float Reward() {
    return TempBoosterController::GetTempBoosterData(TempBoosterType::Speed).Reward;
}

}  // namespace

void TempSpeedBooster::InitilizeBooster() {
    if (inGameBoosterRewardText)
        inGameBoosterRewardText->SetText("x" + Engine::Culture::Current().FormatFloat(Reward()));
}

void TempSpeedBooster::ApplyTempBooster() {
    EventManager::DoFireApplyTempSpeedBoosterEvent(Reward(), false);
    AnalyticsManager::LogBoostSpeedUsed(LevelIndex(), LevelAttempts());
}

}  // namespace Gulpa

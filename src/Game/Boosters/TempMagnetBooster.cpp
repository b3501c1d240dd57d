/*
 * Carries the magnet's own steps: a fixed label, the sound and hub event of its effect, and the
 * restart of its advertisement polling.
 */
#include "Game/Boosters/TempMagnetBooster.h"

#include "Ads/AdsManager.h"
#include "Analytics/AnalyticsManager.h"
#include "Audio/SoundsController.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Log/Debug.h"
#include "Kit/Events/EventManager.h"
#include "UI/RewardAdButton.h"

namespace Gulpa {

using ZarnKit::Events::EventManager;

void TempMagnetBooster::InitilizeBooster() {
    // No data row is read: the magnet shows no amount, just a bare "x".
    if (inGameBoosterRewardText)
        inGameBoosterRewardText->SetText("x");
    Engine::Debug::Log("temp temp");
}

void TempMagnetBooster::ApplyTempBooster() {
    SoundsController::PlaySound(SoundType::TempBooster_Magnet);
    EventManager::DoFireApplyTempMagnetBoosterEvent();
    AnalyticsManager::LogBoostMagnetUsed(LevelIndex(), LevelAttempts());
}

void TempMagnetBooster::EnableThisButton() {
    if (tempBoosterBtn)
        tempBoosterBtn->SetShouldUpdate(true);
    // Shown first: the button's polling can only start on a visible object.
    GetGameObject().SetActive(true);
    // With no manager or no loaded advertisement the button is still shown, but polling is not
    // started here.
    AdsManager* ads = AdsManager::Instance();
    if (tempBoosterBtn && ads && ads->IsRewardedAdLoaded())
        tempBoosterBtn->StartUpdater();
}

}  // namespace Gulpa

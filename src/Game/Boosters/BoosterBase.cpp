/*
 * Links a booster widget to its stored level and table row. UpdateBoosterUi copies the current row
 * into the texts and into the cached cost, cost type and reward, which the payment and the
 * ApplyBooster overrides can then read. After a level change it must run again, or the caches
 * still describe the old row.
 */
#include "Game/Boosters/BoosterBase.h"

#include "Engine/Log/Debug.h"
#include "Engine/Text/Culture.h"
#include "Game/Boosters/BoosterController.h"
#include "Game/Data/Profile.h"

namespace Gulpa {

int BoosterBase::CurrentLevel() const {
    return Profile::CurrentBoosterLevel_Get(boosterType);
}

Booster_DataModel BoosterBase::CurrentRow() const {
    return BoosterController::GetBoosterData(boosterType, CurrentLevel());
}

void BoosterBase::UpdateBoosterUi() {
    Engine::Debug::Log("UpdateBoosterUi");
    const Engine::Culture& culture = Engine::Culture::Current();
    const Booster_DataModel row = CurrentRow();
    if (boosterInfoText)
        boosterInfoText->SetText(LevelCaption() + culture.FormatInt(CurrentLevel()));
    if (boosterRewardText)
        boosterRewardText->SetText(RewardText(row.Reward));
    if (boosterCostText)
        boosterCostText->SetText(culture.FormatInt(row.Cost));
    boosterCost = static_cast<float>(row.Cost);
    boosterCostType = row.BoosterCostType;
    boosterReward = row.Reward;
}

void BoosterBase::RaiseLevel() {
    Profile::CurrentBoosterLevel_Set(boosterType, CurrentLevel() + 1);
}

// Sets a flag but resets none, so ClearCostTypeFlags must run before the next payment or flags of
// two cost types could add up.
void BoosterBase::CheckCostType() {
    switch (boosterCostType) {
        case BoosterCostType::AdBased:
            isAdBased = true;
            Engine::Debug::Log("Adbased");
            break;
        case BoosterCostType::CoinBased:
            isCoinBased = true;
            Engine::Debug::Log("CoinBased");
            break;
        case BoosterCostType::GemBased:
            isGemBased = true;
            Engine::Debug::Log("GemBased");
            break;
    }
}

void BoosterBase::ClearCostTypeFlags() {
    isAdBased = false;
    isCoinBased = false;
    isGemBased = false;
}

void BoosterBase::PayByStoredCount() {
    CheckCostType();
    // The price comes from a fresh row, whereas the flags come from the boosterCostType cached
    // earlier.
    const Booster_DataModel row = CurrentRow();
    isPurchasable = false;
    if (isCoinBased || isGemBased) {
        isPurchasable = Profile::Coins_Get() >= row.Cost;
        Engine::Debug::Log(isPurchasable ? "Purchasable" : "Not Purchasable");
    }
    const Engine::Culture& culture = Engine::Culture::Current();
    if (isPurchasable) {
        // Read now because ClearCostTypeFlags resets isGemBased before the log line needs it.
        const bool gems = isGemBased;
        // Raise and refresh come before ApplyBooster, so a purchase at level 3 stores level 4 and
        // leaves row 4's reward in boosterReward for the override.
        RaiseLevel();
        UpdateBoosterUi();
        ClearCostTypeFlags();
        ApplyBooster();
        Engine::Debug::Log(gems ? "Gems left :" + culture.FormatInt(Profile::Gems_Get())
                                : "Coins left :" + culture.FormatInt(Profile::Coins_Get()));
        return;
    }
    // The level stays as it is; the refresh reloads boosterReward from the same row before the
    // booster is applied.
    UpdateBoosterUi();
    ClearCostTypeFlags();
    ApplyBooster();
    Engine::Debug::Log("Add played");
}

int BoosterBase::LevelIndex() {
    return Profile::Level();
}

int BoosterBase::LevelAttempts() {
    return Profile::AttemptsCount_Get(Profile::Level());
}

}  // namespace Gulpa

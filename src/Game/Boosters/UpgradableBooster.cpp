/*
 * Runs the purchase loop of a levelled booster. OnTap checks the maximum and the price, Deduct
 * picks the payment, and PayWith applies the effect, takes the money and raises the level; a
 * rewarded advertisement goes through GiveAdReward instead. Both routes end by broadcasting a tap
 * update, so listening boosters recheck badge and maximum against the new balance. isMax and the
 * cost type flags are shared between these steps, so the checks have to run before the steps that
 * read them.
 */
#include "Game/Boosters/UpgradableBooster.h"

#include "Audio/SoundsController.h"
#include "Engine/Core/Object.h"
#include "Engine/Log/Debug.h"
#include "Engine/Text/Culture.h"
#include "Game/Data/Profile.h"
#include "Kit/Currency/CurrencyManager.h"
#include "Kit/Events/EventManager.h"
#include "UI/RewardAdButton.h"

namespace Gulpa {

using ZarnKit::Currency::CurrencyManager;
using ZarnKit::Events::Action;
using ZarnKit::Events::EventManager;

namespace {

double Balance(Currency currency) {
    return CurrencyManager::GetCurrency(currency);
}

}  // namespace

void UpgradableBooster::OnEnable() {
    EventManager::OnStartGame += Action<>(this, &UpgradableBooster::HideHolder);
    EventManager::OnGameLoadingComplete += Action<>(this, &UpgradableBooster::OnLevelLoaded);
    EventManager::OnBoosterTapUpdate += Action<>(this, &UpgradableBooster::OnBoosterTapUpdate);
    if (boosterBtnTap) {
        // The callback tests the Ref before use, so a press after this object is gone does
        // nothing.
        Engine::Ref<UpgradableBooster> self(this);
        _tapListener = boosterBtnTap->OnClick().AddListener([self] {
            if (self)
                self->OnTap();
        });
    }
    if (adBoosterBtn)
        adBoosterBtn->RewardAction += Action<>(this, &UpgradableBooster::GiveAdReward);
    AdBadgeCheck();
    MaxCheck();
}

void UpgradableBooster::OnDisable() {
    EventManager::OnStartGame -= Action<>(this, &UpgradableBooster::HideHolder);
    EventManager::OnGameLoadingComplete -= Action<>(this, &UpgradableBooster::OnLevelLoaded);
    EventManager::OnBoosterTapUpdate -= Action<>(this, &UpgradableBooster::OnBoosterTapUpdate);
    if (boosterBtnTap && _tapListener)
        boosterBtnTap->OnClick().RemoveListener(_tapListener);
    _tapListener = 0;
    if (adBoosterBtn)
        adBoosterBtn->RewardAction -= Action<>(this, &UpgradableBooster::GiveAdReward);
}

void UpgradableBooster::Update() {
    // Retries a start that StartAdPolling put off; once the button is visible that call clears the
    // flag, so polling is started once per request.
    if (_pollWhenShown && adBoosterBtn && adBoosterBtn->GetGameObject().ActiveInHierarchy())
        StartAdPolling();
}

void UpgradableBooster::StartAdPolling() {
    if (!adBoosterBtn)
        return;
    _pollWhenShown = !adBoosterBtn->GetGameObject().ActiveInHierarchy();
    if (_pollWhenShown)
        adBoosterBtn->SetShouldUpdate(true);
    else
        adBoosterBtn->StartUpdater();
}

void UpgradableBooster::StopAdPolling() {
    _pollWhenShown = false;
    if (adBoosterBtn)
        adBoosterBtn->StopUpdater();
}

void UpgradableBooster::HideHolder() {
    if (boosterHolder)
        boosterHolder->SetActive(false);
}

void UpgradableBooster::OnLevelLoaded() {
    if (boosterHolder)
        boosterHolder->SetActive(true);
    AdBadgeCheck();
    MaxCheck();
}

void UpgradableBooster::OnBoosterTapUpdate() {
    AdBadgeCheck();
    MaxCheck();
}

void UpgradableBooster::InitilizeBooster() {
    UpdateBoosterUi();
    MaxCheck();
}

void UpgradableBooster::MaxCheck() {
    // A cost of -1 marks the row past the last level. This must be known before a purchase
    // compares balances, since a balance of zero would already cover -1.
    isMax = CurrentRow().Cost == -1;
    if (!isMax)
        return;
    if (boosterCostText)
        boosterCostText->SetText("MAX");
    if (adDisplay)
        adDisplay->SetActive(false);
}

void UpgradableBooster::AdBadgeCheck() {
    const double coins = Balance(Currency::Coins);
    const double cost = CurrentRow().Cost;
    // isMax here is the value from the last MaxCheck. At the top row with 0 coins, 0 > -1 holds
    // but isMax blocks the first branch, and 0 < -1 fails, so the badge is left to MaxCheck.
    if (coins > cost && !isMax) {
        StopAdPolling();
        if (adDisplay)
            adDisplay->SetActive(false);
    } else if (coins < cost) {
        if (adDisplay)
            adDisplay->SetActive(true);
        StartAdPolling();
    }
}

bool UpgradableBooster::CanAffordCurrentRow() const {
    const Booster_DataModel row = CurrentRow();
    if (row.BoosterCostType == BoosterCostType::GemBased) {
        if (Balance(Currency::Gems) >= row.Cost)
            return true;
        Engine::Debug::Log("Not Purchasable");
        return false;
    }
    return Balance(Currency::Coins) >= row.Cost;
}

void UpgradableBooster::OnTap() {
    Engine::Debug::Log(TapLogLine());
    MaxCheck();
    if (isMax || !CanAffordCurrentRow())
        return;
    SoundsController::PlaySound(BoosterSound());
    // Read before Deduct, because paying raises the level and CurrentRow would then give the next
    // row's reward.
    const float reward = CurrentRow().Reward;  // the level being bought
    Deduct();
    AddLastingReward(reward);
    UpdateBoosterUi();
    ShowBadgeAfterPurchase();
    EventManager::DoFireOnBoosterTapUpdateEvent();
}

void UpgradableBooster::ShowBadgeAfterPurchase() {
    // The current row is now the next one. With 150 coins and a price of 100, 50 remain; if the
    // next row costs 200, the badge shows and polling starts.
    if (Balance(Currency::Coins) >= CurrentRow().Cost) {
        StopAdPolling();
        return;
    }
    if (adDisplay)
        adDisplay->SetActive(true);
    StartAdPolling();
}

void UpgradableBooster::Deduct() {
    CheckCostType();
    CheckPrice();
    if (isCoinBased && isPurchasable) {
        PayWith(Currency::Coins);
        Engine::Debug::Log("Coins left :" +
                           Engine::Culture::Current().FormatInt(Profile::Coins_Get()));
    } else if (isGemBased && isPurchasable) {
        PayWith(Currency::Gems);
        Engine::Debug::Log("Gems left :" +
                           Engine::Culture::Current().FormatInt(Profile::Gems_Get()));
    } else {
        ApplyBooster();
        UpdateBoosterUi();
        ClearCostTypeFlags();
        Engine::Debug::Log("Add played");
    }
}

void UpgradableBooster::CheckPrice() {
    const Booster_DataModel row = CurrentRow();
    double balance = 0.0;
    if (isCoinBased)
        balance = Balance(Currency::Coins);
    else if (isGemBased)
        balance = Balance(Currency::Gems);
    else {
        isPurchasable = false;
        return;
    }
    isPurchasable = balance >= row.Cost;
    Engine::Debug::Log(isPurchasable ? "Purchasable" : "Not Purchasable");
}

void UpgradableBooster::PayWith(Currency currency) {
    // Taken before RaiseLevel moves the row on, so the price deducted is that of the level bought.
    const std::int32_t cost = CurrentRow().Cost;
    ApplyBooster();
    CurrencyManager::DeductCurrency(currency, cost, true);
    RaiseLevel();
    UpdateBoosterUi();
    ClearCostTypeFlags();
}

void UpgradableBooster::GiveAdReward() {
    // A reward that arrives at the top row grants nothing, as there is no level left to raise.
    MaxCheck();
    if (isMax)
        return;
    SoundsController::PlaySound(BoosterSound());
    GrantAdLevel(CurrentRow().Reward);
    if (adDisplay)
        adDisplay->SetActive(false);
    // Sent after the badge is hidden: this booster's own AdBadgeCheck shows it again if the coins
    // still miss the next price.
    EventManager::DoFireOnBoosterTapUpdateEvent();
}

}  // namespace Gulpa

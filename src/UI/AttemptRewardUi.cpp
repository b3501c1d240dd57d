/*
 * Runs one showing of the attempt reward panel, from filling the texts to paying the claim. Show
 * stores the claimable coins and clears the claimed flag before it activates the object, and
 * OnEnable connects the two claim buttons. Both buttons end in Claim, which pays once, freezes the
 * panel, starts the coin animation and schedules the game-completed event. Scene references are
 * tested before use, so a missing widget drops only its own part.
 */
#include "UI/AttemptRewardUi.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/Log/Debug.h"
#include "Engine/Text/Culture.h"
#include "Engine/Tween/Tweens.h"
#include "Kit/Currency/CurrencyManager.h"
#include "Kit/Events/EventManager.h"
#include "UI/UiController.h"

namespace Gulpa {

using ZarnKit::Currency::CurrencyManager;
using ZarnKit::Events::Action;
using ZarnKit::Events::EventManager;

namespace {

// Whole numbers in the custom format "0": halves round away from zero.
std::string Whole(double value) {
    return Engine::Culture::Current().FormatInt(std::llround(value));
}

// The counter counts in whole coins; a balance beyond the integer range is held at its end
// rather than wrapped.
int CounterValue(double balance) {
    constexpr double kMax = std::numeric_limits<int>::max();
    constexpr double kMin = std::numeric_limits<int>::min();
    // NaN is caught first because clamp would pass it through, and converting it to int is
    // undefined. Both limits are exact in a double, so the clamped value always fits the cast.
    return std::isnan(balance) ? 0 : static_cast<int>(std::clamp(balance, kMin, kMax));
}

}  // namespace

void AttemptRewardUi::OnEnable() {
    if (RewardAdButton* rv = AdButton())
        rv->RewardAction += Action<>(this, &AttemptRewardUi::ClaimWithAd);
    if (AttemptUi && AttemptUi->ClaimRewardBtn_NoAd)
        _claimListener = AttemptUi->ClaimRewardBtn_NoAd->OnClick().AddListener(
            [self = Engine::Ref<AttemptRewardUi>(this)] {
                if (self)
                    self->ClaimWithoutAd();
            });
    // Claim leaves both buttons disabled, so they have to be switched on again here for the next
    // showing.
    SetButtonsInteractable(true);
}

void AttemptRewardUi::OnDisable() {
    if (RewardAdButton* rv = AdButton())
        rv->RewardAction -= Action<>(this, &AttemptRewardUi::ClaimWithAd);
    if (AttemptUi && AttemptUi->ClaimRewardBtn_NoAd)
        AttemptUi->ClaimRewardBtn_NoAd->OnClick().RemoveListener(_claimListener);
    if (AttemptUi && AttemptUi->MultiplierView)
        AttemptUi->MultiplierView->StopSpinning();
    if (_rewardAnim)
        _rewardAnim->DestroyCoins();
}

void AttemptRewardUi::Show(int coins, int extraCoins, int gems, float progress, UiController& ui) {
    // Only extraCoins can be claimed later; the base coins are passed on for display and are not
    // credited here.
    _coinsReward = extraCoins;
    _claimed = false;
    CurrencyManager::AddCurrency(Currency::Gems, gems, false);
    if (AttemptUi && AttemptUi->RewardGemsView)
        AttemptUi->RewardGemsView->SetActive(gems != 0);
    FillTexts(coins, extraCoins, gems, progress);
    GetGameObject().SetActive(true);
    if (AttemptUi && AttemptUi->MultiplierView)
        AttemptUi->MultiplierView->Run(_coinsReward);
    _rewardAnim = ui.RewardAnimUi;
    PopInClaimButton();
}

void AttemptRewardUi::Hide() {
    GetGameObject().SetActive(false);
}

void AttemptRewardUi::FillTexts(int coins, int extraCoins, int gems, float progress) {
    if (!AttemptUi)
        return;
    // This test must come before the cap below: infinity would otherwise show as 100%, and NaN
    // would reach the rounding, which has no defined result for it.
    if (!std::isfinite(progress)) {
        Engine::Debug::LogWarning("AttemptRewardUi.Show: progress is not a number; shown as 0%");
        progress = 0.f;
    }
    const Engine::Culture& culture = Engine::Culture::Current();
    if (AttemptUi->BaseCoinRewardText)
        AttemptUi->BaseCoinRewardText->SetText(culture.FormatInt(coins));
    // Progress is capped at the top only: 0.456 shows as 46%, and 1.3 shows as 100%.
    if (AttemptUi->DamageProgressText)
        AttemptUi->DamageProgressText->SetText(Whole(std::min(progress, 1.f) * 100.0) + "%");
    if (AttemptUi->ExtraCoinRewardText)
        AttemptUi->ExtraCoinRewardText->SetText("+" + culture.FormatInt(extraCoins));
    if (AttemptUi->GemRewardText)
        AttemptUi->GemRewardText->SetText("+" + culture.FormatInt(gems));
}

void AttemptRewardUi::PopInClaimButton() {
    if (!AttemptUi || !AttemptUi->ClaimRewardBtn_NoAd)
        return;
    // The pop-in scales the button's parent, so a button without one simply appears at its normal
    // size.
    Engine::Transform* popIn = AttemptUi->ClaimRewardBtn_NoAd->GetTransform().Parent();
    if (!popIn)
        return;
    // A tween left from an earlier showing could enlarge the button before its delay is over, so
    // it is killed before the scale is set to zero.
    Engine::Tweens::Kill(*popIn);
    popIn->SetLocalScale(Engine::Vector3(0.f));
    Engine::Tweens::Scale(*popIn, 1.f, kPopInSeconds).SetDelay(kClaimButtonDelay);
}

void AttemptRewardUi::ClaimWithAd() {
    // The multiplier is read before Claim stops the dial. With 120 coins and a multiplier of 3 the
    // claim is 360; without a dial the factor is 1.
    const MultiplierSpinnerView* spinner = AttemptUi ? AttemptUi->MultiplierView : nullptr;
    Claim(_coinsReward * (spinner ? spinner->CurrentMultiplier() : 1));
}

void AttemptRewardUi::ClaimWithoutAd() {
    Claim(_coinsReward);
}

void AttemptRewardUi::Claim(int reward) {
    // An advertisement that reports back after the plain claim pays nothing more.
    if (_claimed)
        return;
    // Set before any payment, so a second claim arriving from either button returns at the test
    // above.
    _claimed = true;
    if (AttemptUi && AttemptUi->MultiplierView)
        AttemptUi->MultiplierView->StopSpinning();
    SetButtonsInteractable(false);
    // The old balance must be read before the credit, since the animation needs both ends: 500
    // coins and a reward of 120 count from 500 to 620. The credit itself does not wait for the
    // animation.
    const double before = CurrencyManager::GetCurrency(Currency::Coins);
    CurrencyManager::AddCurrency(Currency::Coins, reward, false);
    if (_rewardAnim)
        _rewardAnim->AnimateReward(kFlyingCoins, CounterValue(before),
                                   CounterValue(before + reward));
    // The callback captures nothing, so it does not depend on this panel still existing when the
    // delay ends.
    Engine::Tweens::DelayedCall(kGameCompletedDelay,
                                [] { EventManager::DoFireGameCompletedEvent(); });
}

void AttemptRewardUi::SetButtonsInteractable(bool interactable) {
    if (RewardAdButton* rv = AdButton(); rv && rv->AdButton)
        rv->AdButton->SetInteractable(interactable);
    if (AttemptUi && AttemptUi->ClaimRewardBtn_NoAd)
        AttemptUi->ClaimRewardBtn_NoAd->SetInteractable(interactable);
}

// Null when the refs, the dial or its button is missing; callers test for that.
RewardAdButton* AttemptRewardUi::AdButton() const {
    return AttemptUi && AttemptUi->MultiplierView ? AttemptUi->MultiplierView->RvBtn : nullptr;
}

}  // namespace Gulpa

#pragma once
// The attempt reward panel, opened after every boss fight: the level's base coins, the progress
// towards the target, the coins earned and the gems won, with the multiplier dial swinging.
// Gems are credited when the panel opens; the earned coins only when the player claims them,
// as they are (the claim button, offered 3 s in) or times the multiplier under the needle (the
// rewarded advertisement, whatever its result). A claim is made at most once per showing: both
// buttons turn non-interactable. The coins fly to the counter, and 2 s of real time after the
// claim the next level load is requested.
#include "Engine/Core/Component.h"
#include "UI/AttemptRewardUiRefs.h"
#include "UI/RewardAnimatorView.h"
#include "UI/UiPanels.h"

namespace Gulpa {

class AttemptRewardUi : public Engine::Component, public IAttemptRewardPanel {
public:
    static constexpr float kClaimButtonDelay = 3.f;
    static constexpr float kPopInSeconds = 0.15f;
    static constexpr int kFlyingCoins = 20;
    static constexpr float kGameCompletedDelay = 2.f;

    AttemptRewardUiRefs* AttemptUi = nullptr;

    void Show(int coins, int extraCoins, int gems, float progress, UiController& ui) override;
    void Hide() override;

    // Claim handlers: through the advertisement button's reward callback, and the claim button.
    void ClaimWithAd();
    void ClaimWithoutAd();

    int CoinsReward() const { return _coinsReward; }
    bool HasClaimed() const { return _claimed; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void FillTexts(int coins, int extraCoins, int gems, float progress);
    void PopInClaimButton();
    void Claim(int reward);
    void SetButtonsInteractable(bool interactable);
    RewardAdButton* AdButton() const;

    int _coinsReward = 0;
    RewardAnimatorView* _rewardAnim = nullptr;
    bool _claimed = false;
    int _claimListener = 0;
};

}  // namespace Gulpa

#pragma once
// What the time, size and power boosters share: a widget that is bought level by level with the
// currency of the level's row (coins or gems), or granted for free through a rewarded
// advertisement when the player cannot afford it. The row after the last purchasable level
// (cost -1) turns the price into "MAX".
//
// While active it listens to the hub: OnStartGame hides the holder; OnGameLoadingComplete shows
// it and runs the ad-badge and max checks; OnBoosterTapUpdate (fired after every purchase, by any
// booster) runs both checks again. The buy button runs OnTap, the advertisement button's reward
// runs GiveAdReward.
//
// A tap buys only when the balance of the row's own currency covers the price: a gem row is paid
// with gems, never granted for free because the player has coins.
#include <string>

#include "Game/Boosters/BoosterBase.h"
#include "Game/Data/SoundsData.h"

namespace Gulpa {

class UpgradableBooster : public BoosterBase {
public:
    bool isMax = false;

    // Refreshes the texts, then the max check, so that a booster at its top row shows "MAX".
    void InitilizeBooster() override;
    void OnTap() override;
    void GiveAdReward();

    // isMax from the current row; at the top row the price reads "MAX" and the badge hides.
    void MaxCheck();
    // Shows the advertisement badge (and polls for an advertisement) while the coins do not reach
    // the price; hides it and stops the polling while they exceed it; leaves it on equality.
    void AdBadgeCheck();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    virtual std::string TapLogLine() const = 0;
    virtual SoundType BoosterSound() const = 0;
    // What a bought level leaves behind besides its apply (the time booster's stored bonus).
    virtual void AddLastingReward(float /*reward*/) {}
    // The advertisement's grant of reward: its effect, the level raised and the texts refreshed.
    virtual void GrantAdLevel(float reward) = 0;

private:
    void HideHolder();
    void OnLevelLoaded();
    void OnBoosterTapUpdate();

    // Whether the balance of the current row's own currency covers its price.
    bool CanAffordCurrentRow() const;
    // Takes the price from the row's currency and raises the level, or applies without payment
    // when the row is not purchasable.
    void Deduct();
    void CheckPrice();
    void PayWith(Currency currency);
    void ShowBadgeAfterPurchase();
    // The advertisement button polls only while it is visible: asked while it is not (the widget
    // itself is being shown, or play has hidden it), it starts once it is.
    void StartAdPolling();
    void StopAdPolling();

    int _tapListener = 0;
    bool _pollWhenShown = false;
};

}  // namespace Gulpa

/*
 * Handles the screens around the steering by clicking the game's own buttons, one pass per Tick.
 * Each step checks for itself that its button can be used and does nothing otherwise, so the pilot
 * needs no notion of the current game phase. Flags and a list remember which offers were already
 * decided, which keeps a declined offer from being drawn again on the next frame; BeginAttempt
 * clears them and has to run before each attempt. HasScreen changes nothing and tells the caller
 * when to keep the steering finger up.
 */
#include "App/AttemptPilot.h"

#include <algorithm>

#include "Engine/Core/GameObject.h"
#include "Engine/Random/Random.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/Selectable.h"
#include "Game/Boosters/PowerBooster.h"
#include "Game/Boosters/SizeBooster.h"
#include "Game/Boosters/TempMagnetBooster.h"
#include "Game/Boosters/TempSpeedBooster.h"
#include "Game/Boosters/TempTimeBooster.h"
#include "Game/Boosters/TimeBooster.h"
#include "Game/Boss/FireButtonController.h"
#include "Game/Boss/ShooterRef.h"
#include "Kit/Currency/CurrencyManager.h"
#include "UI/AttemptRewardUi.h"
#include "UI/Dialogs/ConnectivityDialogView.h"
#include "UI/Dialogs/ViewRateUs.h"
#include "UI/RewardAdButton.h"
#include "UI/TimeUpUi.h"
#include "UI/TutorialView.h"

namespace Gulpa::App {

namespace {

using ZarnKit::Currency::CurrencyManager;

// Seconds the reward panel waits for the multiplier advertisement before claiming plainly.
constexpr double kAdPatienceSeconds = 8.0;

bool Shown(const Engine::Component* c) {
    return c && c->GetGameObject().ActiveInHierarchy();
}

bool Shown(const Engine::GameObject* o) {
    return o && o->ActiveInHierarchy();
}

// A button the player could press now: shown, interactable and popped in (not at scale 0).
bool Pressable(const Engine::Button* b) {
    if (!Shown(b) || !b->IsInteractable())
        return false;
    // Each ancestor's own x scale is tested, so a full-size button inside a panel that is still
    // growing at 0.5 does not count yet.
    for (const Engine::Transform* t = &b->GetGameObject().GetTransform(); t; t = t->Parent())
        if (t->LocalScale().x < 0.99f)
            return false;
    return true;
}

bool Offered(const RewardAdButton* ad) {
    return ad && ad->ShowsAvailable() && Pressable(ad->AdButton);
}

double Balance(Currency c) {
    return CurrencyManager::GetCurrency(c);
}

// Whether an offer is taken: certain chances draw nothing, so a pilot that takes everything leaves
// the game's random source as it found it.
bool Takes(double chance) {
    if (chance >= 1.0)
        return true;
    if (chance <= 0.0)
        return false;
    return Engine::Random::Value() < chance;
}

}  // namespace

void AttemptPilot::BeginAttempt() {
    Release();
    _boosters.clear();
    _coinsSpent = 0;
    _gemsSpent = 0;
    _bought = false;
    _revived = false;
    _askedMultiplier = false;
    _declinedMultiplier = false;
    _rewardShownAt = -1.0;
    _usedTemp.clear();
}

bool AttemptPilot::HasScreen(const Scenes::GameplaySceneRefs& scene) const {
    const Scenes::GamePanelsRefs& p = scene.Panels;
    const Scenes::DialogsRefs& d = scene.Dialogs;
    const bool rateUs = d.RateUsView && Shown(d.RateUsView->pnlRateUs);
    const bool offline =
        d.Connectivity && d.Connectivity->m_Refs && Shown(d.Connectivity->m_Refs->m_UIObject);
    const bool fight = scene.Boss.BossPanel && scene.Boss.BossPanel->ActiveInHierarchy();
    // The time-up component can be present while its revive panel is hidden, so the panel itself
    // decides.
    const bool timeUp = p.TimeUp && p.TimeUp->RevivePanel && Shown(p.TimeUp->RevivePanel);
    return Shown(p.Tutorial) || Shown(p.AttemptReward) || timeUp || fight || rateUs || offline;
}

void AttemptPilot::Tick(const Scenes::GameplaySceneRefs& scene) {
    // With habits below certainty, the order of these steps is also the order of their random
    // draws; moving one changes how a seeded run plays out.
    CloseCovers(scene);
    BuyBooster(scene.Boosters);
    UseTempBoosters(scene.Boosters);
    TakeRevive(scene.Panels);
    HoldFireButtons(scene.Boss);
    ClaimReward(scene.Panels);
}

void AttemptPilot::CloseCovers(const Scenes::GameplaySceneRefs& scene) {
    if (scene.Panels.TutorialOkButton && Pressable(scene.Panels.TutorialOkButton))
        scene.Panels.TutorialOkButton->Click();
    if (const ViewRateUs* rate = scene.Dialogs.RateUsView;
        rate && Shown(rate->pnlRateUs) && Pressable(rate->btnClose))
        rate->btnClose->Click();
}

// Chooses the cheapest affordable offer, and on a tie the earlier entry. Costs are compared as
// plain numbers across currencies: with 100 coins and 5 gems, and offers of 80 coins, 3 gems and
// 120 coins, the last is skipped as too dear and the 3-gem one wins over the 80-coin one.
void AttemptPilot::BuyBooster(const Scenes::BoosterWidgetsRefs& b) {
    if (_bought)
        return;
    struct Offer {
        BoosterBase* Widget;
        Engine::Button* Buy;
        const char* Name;
    };
    const Offer offers[] = {{b.Time, b.TimeBuyButton, "TimeBooster"},
                            {b.Size, b.SizeBuyButton, "SizeBooster"},
                            {b.Power, b.PowerBuyButton, "PowerBooster"}};
    const Offer* cheapest = nullptr;
    int cheapestCost = 0;
    for (const Offer& o : offers) {
        if (!o.Widget || !Shown(o.Widget->boosterHolder) || !Pressable(o.Buy))
            continue;
        // A negative cost is treated as no offer, and a row paid for by an advertisement has no
        // balance to compare with.
        const Booster_DataModel row = o.Widget->CurrentRow();
        if (row.Cost < 0 || row.BoosterCostType == BoosterCostType::AdBased)
            continue;
        const Currency pays =
            row.BoosterCostType == BoosterCostType::GemBased ? Currency::Gems : Currency::Coins;
        if (Balance(pays) < row.Cost)
            continue;
        if (!cheapest || row.Cost < cheapestCost) {
            cheapest = &o;
            cheapestCost = row.Cost;
        }
    }
    // With nothing affordable _bought stays false, so the search runs again on the next Tick.
    if (!cheapest)
        return;
    _bought = true;  // decided, whichever way
    if (!Takes(_habits.BuyBooster))
        return;
    // Spending is measured as the change in balance across the click, which relies on the charge
    // being made inside Click(). RunAutoplay adds it back to find the earnings: 100 coins before,
    // 30 spent and 120 at the end give 20 + 30 = 50 earned.
    const double coins = Balance(Currency::Coins);
    const double gems = Balance(Currency::Gems);
    cheapest->Buy->Click();
    _coinsSpent += static_cast<int>(coins - Balance(Currency::Coins));
    _gemsSpent += static_cast<int>(gems - Balance(Currency::Gems));
    _boosters.emplace_back(cheapest->Name);
}

void AttemptPilot::UseTempBoosters(const Scenes::BoosterWidgetsRefs& b) {
    struct Offer {
        const void* Widget;
        RewardAdButton* Ad;
        const char* Name;
    };
    const Offer offers[] = {{b.TempTime, b.TempTimeAdButton, "TempTimeBooster"},
                            {b.TempMagnet, b.TempMagnetAdButton, "TempMagnetBooster"},
                            {b.TempSpeed, b.TempSpeedAdButton, "TempSpeedBooster"}};
    for (const Offer& o : offers) {
        if (!o.Widget || !Offered(o.Ad))
            continue;
        if (std::find(_usedTemp.begin(), _usedTemp.end(), o.Widget) != _usedTemp.end())
            continue;
        // Marked before the draw, so that a declined booster is not drawn again on later frames.
        // The address serves only as an identity and is never read through.
        _usedTemp.push_back(o.Widget);
        if (!Takes(_habits.TempBooster))
            continue;
        o.Ad->AdButton->Click();
        _boosters.emplace_back(o.Name);
    }
}

void AttemptPilot::TakeRevive(const Scenes::GamePanelsRefs& p) {
    if (_revived || !p.TimeUp || !p.TimeUp->RevivePanel || !Shown(p.TimeUp->RevivePanel))
        return;
    // An advertisement that is not ready yet leaves the revive undecided, and the next Tick looks
    // again.
    if (!Offered(p.ReviveAdButton))
        return;
    _revived = true;  // decided, whichever way
    if (Takes(_habits.Revive))
        p.ReviveAdButton->AdButton->Click();
}

// Keeps one button pressed across frames until its bullets run out or it is hidden, then scans for
// the next from the start of the list. With 0, 12 and 5 bullets, the second button is held down to
// 0 and released, and the third is pressed in the same call.
void AttemptPilot::HoldFireButtons(const Scenes::BossFightRefs& boss) {
    auto bulletsOf = [](Engine::Button* button) {
        const auto* fire = button->GetComponent<FireButtonController>();
        const ShooterRef* shooter = fire ? fire->shooterRef : nullptr;
        if (!shooter || shooter->btnFireType == CollectableType::SMG)
            return 0;  // the SMG fires only in the final volley
        return shooter->totalBullets;
    };
    const std::vector<Engine::Button*> buttons =
        boss.FireHolder ? Scenes::FireButtons(boss) : std::vector<Engine::Button*>{};
    // The held button may have been destroyed since the last Tick, so its address is looked up
    // among the present buttons before anything reads through it.
    const bool heldStillThere =
        _held && std::find(buttons.begin(), buttons.end(), _held) != buttons.end();
    if (heldStillThere && Shown(_held) && bulletsOf(_held) > 0)
        return;  // keep holding
    if (heldStillThere)
        Scenes::ReleaseFireButton(*_held);
    _held = nullptr;
    for (Engine::Button* button : buttons)
        if (Shown(button) && bulletsOf(button) > 0) {
            _held = button;
            Scenes::PressFireButton(*button);
            return;
        }
    // Nothing left to fire by hand: one press on any button still starts the boss's walk.
    for (Engine::Button* button : buttons)
        if (Shown(button)) {
            // _held stays null after this tap, so it repeats on each Tick while a button is shown
            // and no hand-fired bullets are left.
            Scenes::PressFireButton(*button);
            Scenes::ReleaseFireButton(*button);
            return;
        }
}

void AttemptPilot::Release() {
    _held = nullptr;
}

void AttemptPilot::ClaimReward(const Scenes::GamePanelsRefs& p) {
    if (!Shown(p.AttemptReward)) {
        _rewardShownAt = -1.0;
        return;
    }
    // Unscaled time keeps running while the game is paused, so the wait for the claim cannot
    // stall. It counts from the first Tick that sees the panel, and hiding the panel resets it.
    const double now = Engine::Time::UnscaledTime();
    if (_rewardShownAt < 0.0)
        _rewardShownAt = now;
    // The multiplier is decided once per attempt. Taking it ends this pass and leaves the plain
    // claim to a later Tick; declining it lets the claim follow at once.
    if (!_askedMultiplier && Offered(p.MultiplierAdButton)) {
        _askedMultiplier = true;
        if (Takes(_habits.MultiplierAd)) {
            p.MultiplierAdButton->AdButton->Click();
            return;
        }
        _declinedMultiplier = true;
    }
    // Without a decline the claim waits, whether the advertisement was clicked or never offered: a
    // panel first seen at 100.0 is claimed on the first Tick after 108.0 that finds the button
    // pressable.
    const bool waited = _declinedMultiplier || now - _rewardShownAt > kAdPatienceSeconds;
    if (waited && Pressable(p.ClaimButton))
        p.ClaimButton->Click();
}

}  // namespace Gulpa::App

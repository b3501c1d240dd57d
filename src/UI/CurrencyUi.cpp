/*
 * Shows or hides the coin and gem counters together: Start hides them at level 0, and the
 * attempt-reward event brings them back.
 */
#include "UI/CurrencyUi.h"

#include "Game/Data/Profile.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

using ZarnKit::Events::AttemptRewradAttempt;
using ZarnKit::Events::EventManager;

void CurrencyUi::OnEnable() {
    EventManager::OnGiveAttemptRewardEvent +=
        AttemptRewradAttempt(this, &CurrencyUi::ShowCurrencyViews);
}

void CurrencyUi::OnDisable() {
    EventManager::OnGiveAttemptRewardEvent -=
        AttemptRewradAttempt(this, &CurrencyUi::ShowCurrencyViews);
}

void CurrencyUi::Start() {
    if (Profile::Level() == 0)
        SetViewsActive(false);
}

void CurrencyUi::ShowCurrencyViews(float /*score*/, float /*target*/) {
    SetViewsActive(true);
}

// Switches the counters' objects rather than its own, and either may be unset without affecting
// the other.
void CurrencyUi::SetViewsActive(bool active) {
    if (CoinsView)
        CoinsView->SetActive(active);
    if (GemsView)
        GemsView->SetActive(active);
}

}  // namespace Gulpa

/*
 * Checks whether the rating prompt is due, once from Start and then on each OnGameCompleted while
 * enabled. Both routes run CheckForRateUs, which only shows the panel and never hides it.
 */
#include "UI/Dialogs/RateUsController.h"

#include <algorithm>

#include "Game/Configurations/RemoteConfig.h"
#include "Game/Data/GlobalPrefs.h"
#include "Game/Data/Profile.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

using ZarnKit::Configurations::RemoteConfig;
using ZarnKit::Events::Action;
using ZarnKit::Events::EventManager;

bool RateUsController::IsRateUsDue() {
    const long long levelNumber = static_cast<long long>(Profile::Level()) + 1;  // no overflow
    // With a start level of 5 and a stored level of 12, index 10 gives number 11 and is not due,
    // while index 11 is.
    const int dueFrom = std::max(RemoteConfig::rateus_start_level, GlobalPrefs::LastRateUsLevel());
    return levelNumber >= dueFrom;
}

void RateUsController::Start() {
    CheckForRateUs();
}

void RateUsController::OnEnable() {
    EventManager::OnGameCompleted += Action<>(this, &RateUsController::CheckForRateUs);
}

void RateUsController::OnDisable() {
    EventManager::OnGameCompleted -= Action<>(this, &RateUsController::CheckForRateUs);
}

void RateUsController::CheckForRateUs() {
    if (pnlRateUs && IsRateUsDue())
        pnlRateUs->SetActive(true);
}

}  // namespace Gulpa

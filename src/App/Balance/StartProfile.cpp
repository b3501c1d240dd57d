/*
 * Writes the starting state of a run into the game's own preferences and currency store.
 */
#include "App/Balance/StartProfile.h"

#include "Game/Data/GlobalPrefs.h"
#include "Game/Data/Profile.h"
#include "Kit/Currency/CurrencyManager.h"

namespace Gulpa::App {

void ApplyStartProfile(int level, int coins) {
    Profile::SetLevel(level);
    const double held = ZarnKit::Currency::CurrencyManager::GetCurrency(Currency::Coins);
    // Only the difference is added, so 350 wanted with 100 held adds 250, and repeating the call
    // adds nothing.
    ZarnKit::Currency::CurrencyManager::AddCurrency(Currency::Coins, coins - held, false);
}

void PutOffRateUsPrompt(int level) {
    GlobalPrefs::SetLastRateUsLevel(level + 2);  // due from the level number after this one's
}

}  // namespace Gulpa::App

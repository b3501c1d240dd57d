/*
 * Loads and saves one account's balance under its currency's name. Each Initialize sets
 * CurrencyType before it calls LoadState, because that name is the store key.
 */
#include "Kit/Currency/BaseCurrencyController.h"

#include "Kit/Database/DatabaseManager.h"

namespace ZarnKit::Currency {

void BaseCurrencyController::LoadState(double initialAmount) {
    TotalAmount =
        Database::DatabaseManager::GetDouble(Gulpa::ToString(CurrencyType), initialAmount);
}

void BaseCurrencyController::SaveState() const {
    Database::DatabaseManager::SetDouble(Gulpa::ToString(CurrencyType), TotalAmount);
}

void CoinsCurrencyManager::Initialize() {
    CurrencyType = Gulpa::Currency::Coins;
    LoadState(0);
}

void GemsCurrencyManager::Initialize() {
    // Replaces the member's default, Coins, under which LoadState would read the other account's
    // balance.
    CurrencyType = Gulpa::Currency::Gems;
    LoadState(0);
}

}  // namespace ZarnKit::Currency

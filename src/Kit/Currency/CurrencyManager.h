#pragma once
// The player's balances, one account per currency. An account comes into existence at its first
// use through any operation here and lives for the rest of the run; every change is saved at
// once. Amounts change by plain arithmetic, without bounds: callers test with
// HasSufficientCurrency before they deduct.
#include <map>
#include <memory>

#include "Kit/Currency/BaseCurrencyController.h"
#include "Kit/Types/SharedTypes.h"

namespace ZarnKit::Currency {

class CurrencyManager {
public:
    CurrencyManager() = delete;

    static double GetCurrency(Gulpa::Currency currency);
    // With update, fires the hub's OnUpdateCurrency with the currency after saving.
    static void AddCurrency(Gulpa::Currency currency, double amountToAdd, bool update);
    static void DeductCurrency(Gulpa::Currency currency, double amountToDeduct, bool update);
    static bool HasSufficientCurrency(Gulpa::Currency currency, double minAmount);

    // The account's controller, created on first use; nullptr for a value without an account.
    static BaseCurrencyController* Controller(Gulpa::Currency currency);
    static std::size_t AccountCount();
    // Forgets every account (tests); stored balances stay in the store.
    static void Reset();

private:
    static BaseCurrencyController* InjectCurrency(Gulpa::Currency currency);
};

}  // namespace ZarnKit::Currency

/*
 * Finds or creates the account for a currency, then reads or changes its balance. The accounts sit
 * in one map shared by the whole process, and the balance operations reach them through
 * InjectCurrency. A change goes to memory first, then to the store, then optionally to the
 * subscribers, so a handler that asks for the balance gets the new one.
 */
#include "Kit/Currency/CurrencyManager.h"

#include <functional>
#include <string_view>

#include "Kit/Events/EventManager.h"
#include "Kit/Log/LogSystem.h"

namespace ZarnKit::Currency {

namespace {

std::map<Gulpa::Currency, std::unique_ptr<BaseCurrencyController>>& CurrencyDict() {
    static std::map<Gulpa::Currency, std::unique_ptr<BaseCurrencyController>> currencyDict;
    return currencyDict;
}

// The account classes by name.
std::unique_ptr<BaseCurrencyController> CreateController(std::string_view className) {
    if (className == "CoinsCurrencyManager")
        return std::make_unique<CoinsCurrencyManager>();
    if (className == "GemsCurrencyManager")
        return std::make_unique<GemsCurrencyManager>();
    return nullptr;
}

}  // namespace

BaseCurrencyController* CurrencyManager::InjectCurrency(Gulpa::Currency currency) {
    auto& dict = CurrencyDict();
    if (auto it = dict.find(currency); it != dict.end())
        return it->second.get();
    // The name picks the class: Coins gives "CoinsCurrencyManager". A new currency needs its own
    // branch in CreateController; without one, each call logs an error and leaves the map
    // unchanged.
    const std::string className = Gulpa::ToString(currency) + "CurrencyManager";
    std::unique_ptr<BaseCurrencyController> controller = CreateController(className);
    if (!controller) {
        Log::LogSystem::Log(Log::LogType::Error, "No currency account class " + className);
        return nullptr;
    }
    BaseCurrencyController* raw = controller.get();
    dict.emplace(currency, std::move(controller));
    // Runs once the map owns the account; raw stays valid because moving the unique_ptr does not
    // move the object.
    raw->Initialize();
    return raw;
}

BaseCurrencyController* CurrencyManager::Controller(Gulpa::Currency currency) {
    return InjectCurrency(currency);
}

double CurrencyManager::GetCurrency(Gulpa::Currency currency) {
    const BaseCurrencyController* account = InjectCurrency(currency);
    return account ? account->TotalAmount : 0.0;
}

void CurrencyManager::AddCurrency(Gulpa::Currency currency, double amountToAdd, bool update) {
    BaseCurrencyController* account = InjectCurrency(currency);
    if (!account)
        return;
    account->TotalAmount += amountToAdd;
    account->SaveState();
    if (update)
        Events::EventManager::DoFireUpdateCurrencyEvent(currency);
}

void CurrencyManager::DeductCurrency(Gulpa::Currency currency, double amountToDeduct, bool update) {
    BaseCurrencyController* account = InjectCurrency(currency);
    if (!account)
        return;
    account->TotalAmount -= amountToDeduct;
    account->SaveState();
    if (update)
        Events::EventManager::DoFireUpdateCurrencyEvent(currency);
}

bool CurrencyManager::HasSufficientCurrency(Gulpa::Currency currency, double minAmount) {
    // Inclusive: a balance of 50 covers a cost of 50. A currency without an account counts as 0.
    return minAmount <= GetCurrency(currency);
}

std::size_t CurrencyManager::AccountCount() {
    return CurrencyDict().size();
}

void CurrencyManager::Reset() {
    // Destroys the accounts, so pointers obtained from Controller dangle. The next use loads the
    // balance from the store again.
    CurrencyDict().clear();
}

}  // namespace ZarnKit::Currency

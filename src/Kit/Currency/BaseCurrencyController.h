#pragma once
// One spendable account: the balance in memory, saved to the scrambled store under the
// currency's name ("Coins", "Gems") after every change.
#include <string>

#include "Kit/Types/SharedTypes.h"

namespace ZarnKit::Currency {

class BaseCurrencyController {
public:
    virtual ~BaseCurrencyController() = default;
    BaseCurrencyController(const BaseCurrencyController&) = delete;
    BaseCurrencyController& operator=(const BaseCurrencyController&) = delete;

    double TotalAmount = 0.0;
    Gulpa::Currency CurrencyType = Gulpa::Currency::Coins;

    // Sets CurrencyType and loads the stored balance.
    virtual void Initialize() = 0;

    // TotalAmount = the stored balance, or initialAmount when none is stored.
    void LoadState(double initialAmount);
    void SaveState() const;

    // The controller's class name, e.g. "CoinsCurrencyManager".
    const std::string& Name() const { return _name; }

protected:
    explicit BaseCurrencyController(std::string name) : _name(std::move(name)) {}

private:
    std::string _name;
};

class CoinsCurrencyManager final : public BaseCurrencyController {
public:
    CoinsCurrencyManager() : BaseCurrencyController("CoinsCurrencyManager") {}
    void Initialize() override;
};

class GemsCurrencyManager final : public BaseCurrencyController {
public:
    GemsCurrencyManager() : BaseCurrencyController("GemsCurrencyManager") {}
    void Initialize() override;
};

}  // namespace ZarnKit::Currency

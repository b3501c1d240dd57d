/*
 * Drives the static CurrencyManager through its public calls and compares balances, stored values
 * and announcements. The fixture subscribes a recording listener to EventManager::OnUpdateCurrency
 * before each test body runs, so a test can set what was announced against what was changed.
 * Balances are read back through GetCurrency and, where saving matters, straight from
 * DatabaseManager.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Kit/Currency/CurrencyManager.h"
#include "Kit/Database/DatabaseManager.h"
#include "Kit/Events/EventManager.h"
#include "Kit/KitTestSupport.h"

using namespace ZarnKit::Currency;
using Gulpa::Currency;
using ZarnKit::Database::DatabaseManager;
using ZarnKit::Events::Action;
using ZarnKit::Events::EventManager;

namespace {

struct CurrencyListener {
    std::vector<Currency> updates;
    void OnUpdate(Currency c) { updates.push_back(c); }
};

class CurrencyManagerTest : public KitTest::KitTest {
protected:
    CurrencyManagerTest() {
        // Members are constructed before this body runs, so the address of listener is already
        // valid although it is declared further down.
        EventManager::OnUpdateCurrency += Action<Currency>(&listener, &CurrencyListener::OnUpdate);
    }
    CurrencyListener listener;
};

}  // namespace

TEST_F(CurrencyManagerTest, AFreshInstallStartsAtZeroWithOneAccountPerCurrency) {
    EXPECT_EQ(CurrencyManager::AccountCount(), 0u);
    EXPECT_EQ(CurrencyManager::GetCurrency(Currency::Coins), 0.0);
    // The read above opened the Coins account on demand, taking the count from 0 to 1; later reads
    // and Controller calls reuse that same object.
    EXPECT_EQ(CurrencyManager::AccountCount(), 1u);
    BaseCurrencyController* coins = CurrencyManager::Controller(Currency::Coins);
    EXPECT_EQ(CurrencyManager::GetCurrency(Currency::Coins), 0.0);
    EXPECT_EQ(CurrencyManager::AccountCount(), 1u);
    EXPECT_EQ(CurrencyManager::Controller(Currency::Coins), coins);
    EXPECT_EQ(coins->Name(), "CoinsCurrencyManager");
    EXPECT_EQ(coins->CurrencyType, Currency::Coins);
    EXPECT_EQ(CurrencyManager::Controller(Currency::Gems)->Name(), "GemsCurrencyManager");
}

TEST_F(CurrencyManagerTest, ChangesAreSavedAndAnnouncedOnlyWhenAsked) {
    CurrencyManager::AddCurrency(Currency::Coins, 150, false);
    EXPECT_EQ(CurrencyManager::GetCurrency(Currency::Coins), 150.0);
    // The default of -1 differs from the expected 150, so a missing entry cannot pass for a saved
    // balance.
    EXPECT_EQ(DatabaseManager::GetDouble("Coins", -1), 150.0);
    EXPECT_TRUE(listener.updates.empty());
    CurrencyManager::AddCurrency(Currency::Coins, 0.5, true);
    EXPECT_EQ(listener.updates, std::vector<Currency>{Currency::Coins});
    CurrencyManager::DeductCurrency(Currency::Gems, 3, true);
    EXPECT_EQ(listener.updates, (std::vector<Currency>{Currency::Coins, Currency::Gems}));
    // Gems started at 0, so deducting 3 stores -3.
    EXPECT_EQ(DatabaseManager::GetDouble("Gems", 0), -3.0);
}

TEST_F(CurrencyManagerTest, DeductionsAreUnboundedAndSufficiencyIncludesEquality) {
    CurrencyManager::AddCurrency(Currency::Coins, 100, false);
    CurrencyManager::DeductCurrency(Currency::Coins, 200, true);
    EXPECT_EQ(CurrencyManager::GetCurrency(Currency::Coins), -100.0);
    CurrencyManager::AddCurrency(Currency::Gems, 10, false);
    EXPECT_TRUE(CurrencyManager::HasSufficientCurrency(Currency::Gems, 10));
    CurrencyManager::DeductCurrency(Currency::Gems, 0.5, false);
    // 10 - 0.5 leaves 9.5, just short of the 10 that sufficed above.
    EXPECT_FALSE(CurrencyManager::HasSufficientCurrency(Currency::Gems, 10));
}

TEST_F(CurrencyManagerTest, BalancesSurviveARestart) {
    CurrencyManager::AddCurrency(Currency::Gems, 12.25, false);
    // This sum is exact in a double but not in a float, so any narrowing on the way to the store
    // would show.
    CurrencyManager::AddCurrency(Currency::Coins, 1e12 + 0.5, false);
    CurrencyManager::Reset();  // a new run over the same store
    EXPECT_EQ(CurrencyManager::GetCurrency(Currency::Gems), 12.25);
    EXPECT_EQ(CurrencyManager::GetCurrency(Currency::Coins), 1e12 + 0.5);
}

TEST_F(CurrencyManagerTest, AValueWithoutAnAccountClassIsAnErrorNotACrash) {
    const auto unknown = static_cast<Currency>(7);
    EXPECT_EQ(CurrencyManager::GetCurrency(unknown), 0.0);
    CurrencyManager::AddCurrency(unknown, 5, true);
    EXPECT_TRUE(listener.updates.empty());
    // The read and the add together log two errors, and the add announces nothing even though it
    // was asked to.
    EXPECT_EQ(log.At(Engine::LogLevel::Error).size(), 2u);
}

#pragma once
// What a data folder's preference database holds, read with the game's own store and accounts
// (then closed again, so that the next child can take the file), and SQLite's own check of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sqlite3.h>

#include "Engine/Prefs/Preferences.h"
#include "Game/Data/Profile.h"
#include "Kit/Currency/CurrencyManager.h"

namespace AppTest {

struct Saved {
    int Level = 0;
    double Coins = 0;
    double Gems = 0;
};

inline Saved ReadSaved(const std::filesystem::path& dataDir) {
    using ZarnKit::Currency::CurrencyManager;
    Saved s;
    EXPECT_TRUE(Engine::Preferences::OpenPersistent(dataDir));
    EXPECT_TRUE(Engine::Preferences::IsPersistent());
    CurrencyManager::Reset();  // balances come from the file, not from accounts of earlier tests
    s.Level = Gulpa::Profile::Level();
    s.Coins = CurrencyManager::GetCurrency(Gulpa::Currency::Coins);
    s.Gems = CurrencyManager::GetCurrency(Gulpa::Currency::Gems);
    CurrencyManager::Reset();
    Engine::Preferences::Reset();
    return s;
}

// "ok" for a sound database file.
inline std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        result = "no answer";
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
}

}  // namespace AppTest

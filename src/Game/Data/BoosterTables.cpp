/*
 * Keeps two process-wide maps, one of level lists for permanent boosters and one of single rows
 * for temporary ones. Loading code adds rows and readers look them up by type, or by type and
 * level. A lookup that finds nothing logs an error and answers a substitute row, so callers get a
 * usable value without checking. Clear a table before filling it anew.
 */
#include "Game/Data/BoosterTables.h"

#include <set>
#include <string>
#include <utility>

#include "Engine/Log/Debug.h"

namespace Gulpa {

namespace {

// A function-local static is built on first use, so the table exists even when another static
// initialiser calls in early.
std::map<BoosterType, BoosterTables::BoosterDataList>& Tables() {
    static std::map<BoosterType, BoosterTables::BoosterDataList> tables;
    return tables;
}

std::map<TempBoosterType, TempBooster_DataModel>& TempTable() {
    static std::map<TempBoosterType, TempBooster_DataModel> table;
    return table;
}

// The faulty lookups reported so far: each is reported once, however often the widgets ask.
std::set<std::pair<BoosterType, int>>& Reported() {
    static std::set<std::pair<BoosterType, int>> reported;
    return reported;
}

// Why a level is missing: past the end of a table that lacks its top row, or just outside it.
std::string WhatIsWrong(const BoosterTables::BoosterDataList* rows, int level) {
    // The count test must come first because back() on an empty vector is undefined. With 3 rows
    // ending in cost 50, level 5 is blamed on the missing top row, while level 0 reports the plain
    // row count.
    const std::size_t count = rows ? rows->size() : 0;
    if (count > 0 && static_cast<std::size_t>(level) > count && rows->back().Cost != -1)
        return "(its table of " + std::to_string(count) +
               " rows does not end with a top row of cost -1)";
    return "(its table has " + std::to_string(count) + " rows)";
}

}  // namespace

void BoosterTables::AddBoosterData(BoosterType type, Booster_DataModel data) {
    Tables()[type].push_back(data);
}

Booster_DataModel BoosterTables::GetBoosterData(BoosterType type, int level) {
    // Uses find rather than operator[], which would add an empty list for the unknown type and so
    // change what Dictionary_BoosterDataList shows.
    const auto it = Tables().find(type);
    const std::int32_t count =
        it == Tables().end() ? 0 : static_cast<std::int32_t>(it->second.size());
    if (level < 1 || level > count) {
        // The insertion reports true only for a pair not seen before, which limits the message to
        // one per type and level.
        if (Reported().insert({type, level}).second)
            Engine::Debug::LogError(
                "BoosterController: booster '" + ToString(type) + "' has no level " +
                std::to_string(level) + " " +
                WhatIsWrong(it == Tables().end() ? nullptr : &it->second, level) +
                "; answering a top row (MAX)");
        return Booster_DataModel(BoosterCostType::CoinBased, -1, 0.f);
    }
    return it->second[static_cast<std::size_t>(level - 1)];
}

std::int32_t BoosterTables::GetNoLevels(BoosterType type) {
    const auto it = Tables().find(type);
    return it == Tables().end() ? 0 : static_cast<std::int32_t>(it->second.size());
}

const std::map<BoosterType, BoosterTables::BoosterDataList>&
BoosterTables::Dictionary_BoosterDataList() {
    return Tables();
}

void BoosterTables::ClearBoosterData() {
    Tables().clear();
    // Forgetting the earlier reports lets a fault that is still there after reloading be logged
    // again.
    Reported().clear();
}

void BoosterTables::AddTempBoosterData(TempBooster_DataModel data) {
    TempTable()[data.TempBoosterType] = data;
}

TempBooster_DataModel BoosterTables::GetTempBoosterData(TempBoosterType type) {
    const auto it = TempTable().find(type);
    if (it != TempTable().end())
        return it->second;
    // Unlike GetBoosterData, this lookup keeps no record of what it reported, so every failing
    // call logs.
    Engine::Debug::LogError("TempBoosterController: temporary booster '" + ToString(type) +
                            "' has no row; answering reward 0");
    return TempBooster_DataModel(type, BoosterCostType::AdBased, 0.f);
}

bool BoosterTables::HasTempBoosterData(TempBoosterType type) {
    return TempTable().contains(type);
}

const std::map<TempBoosterType, TempBooster_DataModel>&
BoosterTables::Dictionary_TempBoosterDataList() {
    return TempTable();
}

void BoosterTables::ClearTempBoosterData() {
    TempTable().clear();
}

}  // namespace Gulpa

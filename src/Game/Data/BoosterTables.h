#pragma once
// The booster tables, process-wide for the run: the meta loader fills them and the booster widgets
// read them (through BoosterController and TempBoosterController).
//
// Permanent boosters: per type, its levels in the order the meta file lists them (the first row is
// level 1). Temporary boosters: one row per type, a later row replacing an earlier one.
#include <cstdint>
#include <map>
#include <vector>

#include "Game/Data/BoosterDataModels.h"

namespace Gulpa {

class BoosterTables {
public:
    BoosterTables() = delete;

    using BoosterDataList = std::vector<Booster_DataModel>;

    // Appends the row as the next level of its type.
    static void AddBoosterData(BoosterType type, Booster_DataModel data);
    // The row of level (counted from 1). A level outside the table is a fault of the table (a
    // table must end with a top row of cost -1, which the widgets never read past): it is logged
    // as an error once per type and level, and answered with a top row (cost -1), so that no
    // purchase can follow.
    static Booster_DataModel GetBoosterData(BoosterType type, int level);
    static std::int32_t GetNoLevels(BoosterType type);
    static const std::map<BoosterType, BoosterDataList>& Dictionary_BoosterDataList();
    // Empties the permanent tables; the meta loader does this before it delivers the rows again,
    // so that a second reading of the meta file does not append a second copy of every level.
    static void ClearBoosterData();

    // Inserts the row, or replaces the row of its type.
    static void AddTempBoosterData(TempBooster_DataModel data);
    // The row of that type. A type without a row is a fault of the table: it is logged as an
    // error and answered with an advertisement row of reward 0.
    static TempBooster_DataModel GetTempBoosterData(TempBoosterType type);
    static bool HasTempBoosterData(TempBoosterType type);
    static const std::map<TempBoosterType, TempBooster_DataModel>& Dictionary_TempBoosterDataList();
    static void ClearTempBoosterData();
};

}  // namespace Gulpa

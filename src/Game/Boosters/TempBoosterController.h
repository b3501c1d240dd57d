#pragma once
// The temporary boosters' table: one row per type, a later row replacing an earlier one. Process
// wide, for the run; the scene component that sets the temporary booster buttons up after each
// level load is built on top of it.
#include <map>

#include "Engine/Core/Component.h"
#include "Game/Boosters/BoosterDataModels.h"

namespace Gulpa {

class TempBoosterController : public Engine::Component {
public:
    // Inserts the row, or replaces the row of its type.
    static void AddTempBoosterData(TempBooster_DataModel data);
    // The row of that type. A type without a row is a fault of the table: it is logged as an
    // error and answered with an advertisement row of reward 0.
    static TempBooster_DataModel GetTempBoosterData(TempBoosterType type);
    static bool HasTempBoosterData(TempBoosterType type);

    static const std::map<TempBoosterType, TempBooster_DataModel>& Dictionary_TempBoosterDataList();
    static void Reset();
};

}  // namespace Gulpa

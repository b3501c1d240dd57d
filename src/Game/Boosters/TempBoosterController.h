#pragma once
// The temporary boosters' table: one row per type, a later row replacing an earlier one.
// Process wide, for the run.
//
// As a scene component it sets the temporary booster buttons up after each level load
// (OnGameLoadingComplete, listened to while active): on every level but the tutorial level
// (index 0) it refreshes the magnet, speed and time buttons' texts, in this order; on the
// tutorial level it hides the three. It never shows them: the monster sequence does.
#include <map>

#include "Engine/Core/Component.h"
#include "Game/Boosters/BoosterDataModels.h"

namespace Gulpa {

class TempMagnetBooster;
class TempSpeedBooster;
class TempTimeBooster;

class TempBoosterController : public Engine::Component {
public:
    TempTimeBooster* tempTimeBooster = nullptr;
    TempMagnetBooster* tempMagnetBooster = nullptr;
    TempSpeedBooster* tempSpeedBooster = nullptr;

    // Inserts the row, or replaces the row of its type.
    static void AddTempBoosterData(TempBooster_DataModel data);
    // The row of that type. A type without a row is a fault of the table: it is logged as an
    // error and answered with an advertisement row of reward 0.
    static TempBooster_DataModel GetTempBoosterData(TempBoosterType type);
    static bool HasTempBoosterData(TempBoosterType type);

    static const std::map<TempBoosterType, TempBooster_DataModel>& Dictionary_TempBoosterDataList();
    static void Reset();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGameLoadingComplete();
};

}  // namespace Gulpa

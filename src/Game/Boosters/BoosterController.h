#pragma once
// The permanent boosters' tables: per booster type, its levels in the order the meta file
// lists them (the first row is level 1). The tables are process-wide and live for the run.
//
// As a scene component it sets the booster widgets up after each level load (OnGameLoadingComplete,
// listened to while active): on every level but the tutorial level (index 0) it shows the time,
// size and power widgets and the booster tutorial, then refreshes the three widgets; on the
// tutorial level it hides those four. The speed and magnet widgets are left alone.
#include <cstdint>
#include <map>
#include <vector>

#include "Engine/Core/Component.h"
#include "Game/Boosters/BoosterDataModels.h"

namespace Gulpa {

class BoosterTutorialController;
class MagnetBooster;
class PowerBooster;
class SizeBooster;
class SpeedBooster;
class TimeBooster;

class BoosterController : public Engine::Component {
public:
    TimeBooster* timeBooster = nullptr;
    SizeBooster* sizeBooster = nullptr;
    PowerBooster* powerBooster = nullptr;
    SpeedBooster* speedBooster = nullptr;
    MagnetBooster* magnetBooster = nullptr;
    BoosterTutorialController* boosterTutorialController = nullptr;

    using BoosterDataList = std::vector<Booster_DataModel>;

    // Appends the row as the next level of its type.
    static void AddBoosterData(BoosterType type, Booster_DataModel data);
    // The row of level (counted from 1). A level outside the table is a fault of the table (a
    // table must end with a top row of cost -1, which the widgets never read past): it is logged
    // as an error once per type and level, and answered with a top row (cost -1), so that no
    // purchase can follow.
    static Booster_DataModel GetBoosterData(BoosterType type, int level);
    static std::int32_t GetNoLevels(BoosterType type);

    // Every table, by type.
    static const std::map<BoosterType, BoosterDataList>& Dictionary_BoosterDataList();
    // Empties the tables; the meta loader does this before it delivers the rows again, so that a
    // second reading of the meta file does not append a second copy of every level.
    static void ClearBoosterData();
    static void Reset() { ClearBoosterData(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGameLoadingComplete();
};

}  // namespace Gulpa

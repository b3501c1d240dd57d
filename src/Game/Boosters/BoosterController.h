#pragma once
// The permanent boosters' tables are BoosterTables' (Game/Data, below the meta loader that fills
// them); the statics here are the widgets' way to them.
//
// As a scene component it sets the booster widgets up after each level load (OnGameLoadingComplete,
// listened to while active): on every level but the tutorial level (index 0) it shows the time,
// size and power widgets and the booster tutorial, then refreshes the three widgets; on the
// tutorial level it hides those four. The speed and magnet widgets are left alone.
#include "Engine/Core/Component.h"
#include "Game/Data/BoosterTables.h"

namespace Gulpa {

class BoosterTutorialController;
class PowerBooster;
class SizeBooster;
class TimeBooster;

class BoosterController : public Engine::Component {
public:
    TimeBooster* timeBooster = nullptr;
    SizeBooster* sizeBooster = nullptr;
    PowerBooster* powerBooster = nullptr;
    BoosterTutorialController* boosterTutorialController = nullptr;

    using BoosterDataList = BoosterTables::BoosterDataList;

    static void AddBoosterData(BoosterType type, Booster_DataModel data) {
        BoosterTables::AddBoosterData(type, data);
    }
    static Booster_DataModel GetBoosterData(BoosterType type, int level) {
        return BoosterTables::GetBoosterData(type, level);
    }
    static std::int32_t GetNoLevels(BoosterType type) { return BoosterTables::GetNoLevels(type); }
    static const std::map<BoosterType, BoosterDataList>& Dictionary_BoosterDataList() {
        return BoosterTables::Dictionary_BoosterDataList();
    }
    static void ClearBoosterData() { BoosterTables::ClearBoosterData(); }
    static void Reset() { ClearBoosterData(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGameLoadingComplete();
};

}  // namespace Gulpa

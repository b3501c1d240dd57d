#pragma once
// The temporary boosters' table is BoosterTables' (Game/Data, below the meta loader that fills
// it); the statics here are the widgets' way to it.
//
// As a scene component it sets the temporary booster buttons up after each level load
// (OnGameLoadingComplete, listened to while active): on every level but the tutorial level
// (index 0) it refreshes the magnet, speed and time buttons' texts, in this order; on the
// tutorial level it hides the three. It never shows them: the monster sequence does.
#include "Engine/Core/Component.h"
#include "Game/Data/BoosterTables.h"

namespace Gulpa {

class TempMagnetBooster;
class TempSpeedBooster;
class TempTimeBooster;

class TempBoosterController : public Engine::Component {
public:
    TempTimeBooster* tempTimeBooster = nullptr;
    TempMagnetBooster* tempMagnetBooster = nullptr;
    TempSpeedBooster* tempSpeedBooster = nullptr;

    static void AddTempBoosterData(TempBooster_DataModel data) {
        BoosterTables::AddTempBoosterData(data);
    }
    static TempBooster_DataModel GetTempBoosterData(TempBoosterType type) {
        return BoosterTables::GetTempBoosterData(type);
    }
    static bool HasTempBoosterData(TempBoosterType type) {
        return BoosterTables::HasTempBoosterData(type);
    }
    static const std::map<TempBoosterType, TempBooster_DataModel>&
    Dictionary_TempBoosterDataList() {
        return BoosterTables::Dictionary_TempBoosterDataList();
    }
    static void Reset() { BoosterTables::ClearTempBoosterData(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGameLoadingComplete();
};

}  // namespace Gulpa

#include "Game/Boosters/TempBoosterController.h"

#include <string>

#include "Engine/Log/Debug.h"

namespace Gulpa {

namespace {

std::map<TempBoosterType, TempBooster_DataModel>& Table() {
    static std::map<TempBoosterType, TempBooster_DataModel> table;
    return table;
}

}  // namespace

void TempBoosterController::AddTempBoosterData(TempBooster_DataModel data) {
    Table()[data.TempBoosterType] = data;
}

TempBooster_DataModel TempBoosterController::GetTempBoosterData(TempBoosterType type) {
    const auto it = Table().find(type);
    if (it != Table().end())
        return it->second;
    Engine::Debug::LogError("TempBoosterController: temporary booster '" + ToString(type) +
                            "' has no row; answering reward 0");
    return TempBooster_DataModel(type, BoosterCostType::AdBased, 0.f);
}

bool TempBoosterController::HasTempBoosterData(TempBoosterType type) {
    return Table().contains(type);
}

const std::map<TempBoosterType, TempBooster_DataModel>&
TempBoosterController::Dictionary_TempBoosterDataList() {
    return Table();
}

void TempBoosterController::Reset() {
    Table().clear();
}

}  // namespace Gulpa

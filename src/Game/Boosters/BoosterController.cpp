#include "Game/Boosters/BoosterController.h"

#include <string>

#include "Engine/Log/Debug.h"

namespace Gulpa {

namespace {

std::map<BoosterType, BoosterController::BoosterDataList>& Tables() {
    static std::map<BoosterType, BoosterController::BoosterDataList> tables;
    return tables;
}

}  // namespace

void BoosterController::AddBoosterData(BoosterType type, Booster_DataModel data) {
    Tables()[type].push_back(data);
}

Booster_DataModel BoosterController::GetBoosterData(BoosterType type, int level) {
    const auto it = Tables().find(type);
    const std::int32_t count =
        it == Tables().end() ? 0 : static_cast<std::int32_t>(it->second.size());
    if (level < 1 || level > count) {
        Engine::Debug::LogError("BoosterController: booster '" + ToString(type) +
                                "' has no level " + std::to_string(level) + " (its table has " +
                                std::to_string(count) + " rows); answering a top row");
        return Booster_DataModel(BoosterCostType::CoinBased, -1, 0.f);
    }
    return it->second[static_cast<std::size_t>(level - 1)];
}

std::int32_t BoosterController::GetNoLevels(BoosterType type) {
    const auto it = Tables().find(type);
    return it == Tables().end() ? 0 : static_cast<std::int32_t>(it->second.size());
}

const std::map<BoosterType, BoosterController::BoosterDataList>&
BoosterController::Dictionary_BoosterDataList() {
    return Tables();
}

void BoosterController::ClearBoosterData() {
    Tables().clear();
}

}  // namespace Gulpa

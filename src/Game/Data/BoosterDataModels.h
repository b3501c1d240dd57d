#pragma once
// One row of a booster table, as read from the meta file's booster sections.
#include <cstdint>

#include "Kit/Types/SharedTypes.h"

namespace Gulpa {

// One level of a permanent booster. A Cost of -1 marks the row after the last purchasable level.
struct Booster_DataModel {
    Gulpa::BoosterCostType BoosterCostType = Gulpa::BoosterCostType::CoinBased;
    std::int32_t Cost = -1;
    float Reward = 0.f;  // seconds, an absolute hole scale or a power increment, by booster

    Booster_DataModel() = default;
    Booster_DataModel(Gulpa::BoosterCostType costType, std::int32_t cost, float reward)
        : BoosterCostType(costType), Cost(cost), Reward(reward) {}
    friend bool operator==(const Booster_DataModel&, const Booster_DataModel&) = default;
};

// One temporary booster: seconds for ExtraTime, a speed factor for Speed, unused for Magnet.
struct TempBooster_DataModel {
    Gulpa::TempBoosterType TempBoosterType = Gulpa::TempBoosterType::ExtraTime;
    Gulpa::BoosterCostType BoosterCostType = Gulpa::BoosterCostType::AdBased;
    float Reward = 0.f;

    TempBooster_DataModel() = default;
    TempBooster_DataModel(Gulpa::TempBoosterType type, Gulpa::BoosterCostType costType,
                          float reward)
        : TempBoosterType(type), BoosterCostType(costType), Reward(reward) {}
    friend bool operator==(const TempBooster_DataModel&, const TempBooster_DataModel&) = default;
};

}  // namespace Gulpa

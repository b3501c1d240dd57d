#pragma once
// Gameplay tuning (configuration asset "Assets/GulpaGameConfigs"). LevelData holds the content of
// every level, read from the level assets that the configuration lists by path.
#include <vector>

#include "Game/Data/LevelContent.h"
#include "Kit/Types/SharedTypes.h"

namespace ZarnKit::Configurations {

// The collectable kinds that occur in one level, each once.
struct LevelCollectableData {
    std::vector<Gulpa::CollectableType> LevelCollectables;
};

struct GulpaGameConfig {
    float HoleDefaultSpeed = 3.f;  // world units per second
    int MonsterSequenceDelay = 0;  // seconds before the boss fight starts
    std::vector<Gulpa::LevelContent> LevelData;
    std::vector<LevelCollectableData> LevelCollectables;
    int ExtraTimeToGiveOnRevive = 0;  // seconds
};

}  // namespace ZarnKit::Configurations

#pragma once
// The boss: its look, collider, path and fight trigger, and its animation clips.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Math/Vector.h"
#include "Game/Data/PrimitiveModels.h"

namespace Gulpa {

struct BossModel {
    std::string Name;
    std::string Tag = "Boss";
    std::vector<PrimitivePart> Parts;
    ColliderSpec Collider;
    Engine::Vector3 TargetOffset{0.f, 1.5f, 0.f};  // the point projectiles aim at
    Engine::Vector3 BossStartPos{0.f, 0.f, 16.f};
    Engine::Vector3 BossEndPos{0.f, 0.f, 1.5f};
    Engine::Vector3 TriggerPosition{0.f, 0.f, 9.f};  // the final volley's trigger on the path
    Engine::Vector3 TriggerSize{8.f, 3.f, 1.f};
    std::map<std::string, float, std::less<>> Animations;  // trigger name -> clip seconds
};

// Loaders of the built-in assets log faults with file and JSON path and skip bad entries; they
// answer nullopt when the asset is missing or not JSON.
std::optional<BossModel> LoadBossModel(std::string_view resourcePath);

}  // namespace Gulpa

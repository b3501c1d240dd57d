#pragma once
// The boss fight's projectiles and the shooter table that names one per kind.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Math/Color.h"
#include "Game/Data/PrimitiveModels.h"
#include "Kit/Types/SharedTypes.h"

namespace Gulpa {

struct ProjectileModel {
    std::string Name;
    std::vector<PrimitivePart> Parts;
    Engine::Color TrailColour = Engine::Color::White();
    float TrailWidth = 0.1f;
    float TrailTime = 0.3f;  // seconds a trail point lives
    Engine::Color ImpactColour = Engine::Color::White();
    float ImpactRadius = 0.5f;
    float ImpactDuration = 0.5f;
};

// The picture on a shooter button, drawn from a glyph on a coloured disc.
struct ShooterSprite {
    std::string Glyph;
    Engine::Color Colour = Engine::Color::White();
    Engine::Color Background = Engine::Color::Black();
};

// One row of the shooter table.
struct Shooter_Data {
    CollectableType collectableType = CollectableType::Bullet;
    ShooterSprite sprite;
    std::shared_ptr<const ProjectileModel> model;
    int Damage = 1;
    float fireRate = 0.f;
    int burstRate = 1;
};

struct ShooterData {
    std::vector<Shooter_Data> shooterDataList;
    std::map<std::string, std::shared_ptr<const ProjectileModel>, std::less<>> Projectiles;
    // The first row of that kind, or nullptr.
    const Shooter_Data* Find(CollectableType kind) const;
};

// Loaders of the built-in assets log faults with file and JSON path and skip bad entries; they
// answer nullopt when the asset is missing or not JSON.
// Projectiles of the shooter table come from projectilesPath and are named by the rows.
std::optional<ShooterData> LoadShooterData(std::string_view resourcePath,
                                           std::string_view projectilesPath);

}  // namespace Gulpa

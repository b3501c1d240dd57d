#pragma once
// Designer records of the things the game builds from primitives: the collectable templates of
// the eleven kinds, the projectiles of the boss fight with the shooter table, and the boss. Later
// turned into engine templates with physics; here typed records read from JSON.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector.h"
#include "Kit/Types/SharedTypes.h"

namespace Gulpa {

enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder };

// One visible primitive. Size is the full extent: a box's edges; a sphere's diameter (x); a
// capsule's or cylinder's diameter (x) and height (y) along its local up axis.
struct PrimitivePart {
    std::string Name;
    PrimitiveShape Shape = PrimitiveShape::Box;
    Engine::Vector3 Size{1.f};
    Engine::Vector3 Offset{0.f};
    Engine::Vector3 Rotation{0.f};  // Euler angles in degrees
    Engine::Color Colour = Engine::Color::White();
};

enum class ColliderShape { Box, Sphere, Capsule, Compound };

struct ColliderPart {
    ColliderShape Shape = ColliderShape::Box;  // never Compound
    Engine::Vector3 Size{1.f};
    Engine::Vector3 Center{0.f};
    Engine::Vector3 Rotation{0.f};
};

// A collider: one simple shape, or a compound of several (Parts).
struct ColliderSpec {
    ColliderShape Shape = ColliderShape::Box;
    Engine::Vector3 Size{1.f};
    Engine::Vector3 Center{0.f};
    Engine::Vector3 Rotation{0.f};
    std::vector<ColliderPart> Parts;
};

// An alternative look of a collectable; the stored skin level of the kind picks one.
struct CollectableSkin {
    std::string Name;
    std::vector<PrimitivePart> Parts;
};

struct CollectableTemplate {
    CollectableType Kind = CollectableType::Bullet;
    std::string Name;
    Engine::Vector3 Size{1.f};  // bounding extents: the footprint decides which hole swallows it
    ColliderSpec Collider;
    float Mass = 1.f;
    float Score = 1.f;
    bool RandomRot = true;
    std::vector<CollectableSkin> Skins;  // skin 0 is the standard look
};

struct CollectableCatalog {
    std::map<CollectableType, CollectableTemplate> Templates;
    const CollectableTemplate* Find(CollectableType kind) const;
};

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

// Loaders of the built-in assets; faults are logged with file and JSON path, bad entries are
// skipped. nullopt when the asset is missing or not JSON.
std::optional<CollectableCatalog> LoadCollectableCatalog(std::string_view resourcePath);
// Projectiles of the shooter table come from projectilesPath and are named by the rows.
std::optional<ShooterData> LoadShooterData(std::string_view resourcePath,
                                           std::string_view projectilesPath);
std::optional<BossModel> LoadBossModel(std::string_view resourcePath);

}  // namespace Gulpa

#pragma once
// The collectable templates of the eleven kinds, with their skins, and their catalogue.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Math/Vector.h"
#include "Game/Data/PrimitiveModels.h"
#include "Kit/Types/SharedTypes.h"

namespace Gulpa {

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

// Loaders of the built-in assets log faults with file and JSON path and skip bad entries; they
// answer nullopt when the asset is missing or not JSON.
std::optional<CollectableCatalog> LoadCollectableCatalog(std::string_view resourcePath);

}  // namespace Gulpa

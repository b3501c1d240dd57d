#pragma once
// Gives the ground the look of the level being played, on OnGameLoadingComplete: the level's
// entry of LevelMaterials, or the last one past the end. The renderer draws the ground with the
// material of GroundRenderer.
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Math/Color.h"

namespace Gulpa {

struct GroundMaterial {
    std::string Name;
    Engine::Color Colour = Engine::Color::White();
    friend bool operator==(const GroundMaterial&, const GroundMaterial&) = default;
};

// The material slot the ground's renderer reads.
class GroundMaterialSlot : public Engine::Component {
public:
    GroundMaterial SharedMaterial;
};

// The materials of a ground-materials asset ({"LevelMaterials": [{"Name": ..., "Colour":
// "#RRGGBB"},
// ...]}), one per level in the levels' order. A malformed entry is logged with the file and path
// and skipped; a missing or unreadable asset gives none (the ground keeps its level's colour).
std::vector<GroundMaterial> LoadGroundMaterials(std::string_view resourcePath);

class GroundMaterialController : public Engine::Component {
public:
    GroundMaterialSlot* GroundRenderer = nullptr;
    std::vector<GroundMaterial> LevelMaterials;

    void UpdateGround();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Gulpa

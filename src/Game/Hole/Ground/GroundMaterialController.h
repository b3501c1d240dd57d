#pragma once
// Gives the ground the look of the level being played, on OnGameLoadingComplete: the level's
// entry of LevelMaterials, or the last one past the end. The renderer draws the ground with the
// material of GroundRenderer.
#include <string>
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

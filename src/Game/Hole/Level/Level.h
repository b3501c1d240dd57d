#pragma once
// The component on the root of an instantiated level: how many collectables were placed in it and
// where the hole starts. Content is the record it was built from (outline, ground colour, props),
// for the ground and the renderer.
#include <memory>

#include "Engine/Core/Component.h"
#include "Engine/Core/Transform.h"
#include "Game/Data/LevelContent.h"

namespace Gulpa {

class Level : public Engine::Component {
public:
    int CollectableCount = 0;
    // A child of the level's root, or nullptr: the hole then starts at the origin.
    Engine::Transform* LevelStartPoint = nullptr;
    std::shared_ptr<const LevelContent> Content;
};

}  // namespace Gulpa

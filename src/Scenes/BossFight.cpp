#include "Scenes/BossFight.h"

namespace Gulpa::Scenes {

BossFightRefs BuildBossFight(Engine::Transform& /*canvas*/, Engine::GameObject& /*bossPanel*/,
                             const BoosterWidgetsRefs& /*boosters*/) {
    return {};
}

}  // namespace Gulpa::Scenes

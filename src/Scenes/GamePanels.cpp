#include "Scenes/GamePanels.h"

namespace Gulpa::Scenes {

GamePanelsRefs BuildGamePanels(Engine::Transform& /*canvas*/, UiController& /*ui*/) {
    return {};
}

}  // namespace Gulpa::Scenes

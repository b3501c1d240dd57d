#include "Scenes/BoosterWidgets.h"

namespace Gulpa::Scenes {

BoosterWidgetsRefs BuildBoosterWidgets(Engine::Transform& /*canvas*/) {
    return {};
}

}  // namespace Gulpa::Scenes

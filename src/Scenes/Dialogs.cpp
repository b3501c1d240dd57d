#include "Scenes/Dialogs.h"

namespace Gulpa::Scenes {

DialogsRefs BuildDialogs(Engine::Transform& /*canvas*/) {
    return {};
}

}  // namespace Gulpa::Scenes

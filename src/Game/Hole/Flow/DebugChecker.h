#pragma once
// Placed in release scenes: on its first frame it switches the engine's debug log off entirely,
// so that the game's fixed debug lines are not written.
#include "Engine/Core/Component.h"

namespace Gulpa {

class DebugChecker : public Engine::Component {
protected:
    void Start() override;
};

}  // namespace Gulpa

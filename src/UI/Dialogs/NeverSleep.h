#pragma once
// Keeps the screen awake: on its first frame its object is made to survive scene loads and the
// device is told never to dim or lock the screen while the game runs.
#include "Engine/Core/Component.h"

namespace Gulpa {

class NeverSleep : public Engine::Component {
protected:
    void Start() override;
};

}  // namespace Gulpa

#pragma once
// The look of a projectile in flight and at its impact: the trail behind it, the model, and the
// impact effect that replaces both when it lands.
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"

namespace Gulpa {

class FireVfx : public Engine::Component {
public:
    Engine::GameObject* fireVfxGO = nullptr;  // impact effect, inactive until the landing
    Engine::GameObject* trail = nullptr;
    Engine::Component* model = nullptr;  // the projectile's renderer

    // Trail off, model hidden, impact effect on.
    void PlayFireVfx();
};

}  // namespace Gulpa

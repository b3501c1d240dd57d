#pragma once
// The hole's world-space widgets: the bar that fills towards the next size threshold and the
// clock that floats over the hole.
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/UI/Graphic.h"

namespace Gulpa {

class HoleUiRefs : public Engine::Component {
public:
    Engine::Image* HoleSizeThresholdBarFill = nullptr;  // 0..1, driven by the level controller
    Engine::GameObject* HoleClock = nullptr;
};

}  // namespace Gulpa

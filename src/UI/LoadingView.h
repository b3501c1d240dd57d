#pragma once
// The loading scene's bar; driven by the loading component.
#include "Engine/Core/Component.h"
#include "Engine/UI/Graphic.h"

namespace Gulpa {

class LoadingView : public Engine::Component {
public:
    Engine::Image* LoadingBarFill = nullptr;
};

}  // namespace Gulpa

#pragma once
// One score pop-up: its number text. Motion and fading come from the pop-up's own animation.
#include "Engine/Core/Component.h"
#include "Engine/UI/Graphic.h"

namespace Gulpa {

class ScoreFlyEffect : public Engine::Component {
public:
    Engine::Text* NumberText = nullptr;
};

}  // namespace Gulpa

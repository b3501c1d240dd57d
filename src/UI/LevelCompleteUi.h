#pragma once
// The level-complete panel: shown when the target was reached at time-out or when no
// collectables are left.
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"

namespace Gulpa {

class LevelCompleteUi : public Engine::Component {
public:
    void Show() { GetGameObject().SetActive(true); }
    void Hide() { GetGameObject().SetActive(false); }
};

}  // namespace Gulpa

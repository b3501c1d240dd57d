#pragma once
// The one-time temporary booster tutorial: its magnet highlight grants the temporary magnet once
// for free (no analytics), hides the magnet button and the tutorial. Becoming active does nothing;
// the monster sequence shows it.
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"

namespace Gulpa {

class TempMagnetBooster;
class TempSpeedBooster;
class TempTimeBooster;

class TempBoosterTutorialController : public Engine::Component {
public:
    Engine::GameObject* Tut_TimeBooster = nullptr;
    Engine::GameObject* Tut_MagnetBooster = nullptr;
    Engine::GameObject* Tut_SpeedBooster = nullptr;
    TempTimeBooster* TimeBooster_ = nullptr;
    TempMagnetBooster* MagnetBooster_ = nullptr;
    TempSpeedBooster* SpeedBooster_ = nullptr;

    // Bound to the highlight: grants the magnet when only its highlight is up.
    void OnClick();
};

}  // namespace Gulpa

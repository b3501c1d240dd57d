#pragma once
// The permanent boosters' tutorial of the first real level (index 1): three highlights, one after
// the other, point at the time, size and power boosters, and each tap on the highlighted booster
// grants its next level for free (no currency, no analytics). It runs while the time booster is
// at level 1, so once per booster reset; the visible highlight is its state.
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"

namespace Gulpa {

class PowerBooster;
class SizeBooster;
class TimeBooster;

class BoosterTutorialController : public Engine::Component {
public:
    static constexpr int kTutorialLevelIndex = 1;

    Engine::GameObject* Tut_TimeBooster = nullptr;
    Engine::GameObject* Tut_SizeBooster = nullptr;
    Engine::GameObject* Tut_PowerBooster = nullptr;
    TimeBooster* TimeBooster_ = nullptr;
    SizeBooster* SizeBooster_ = nullptr;
    PowerBooster* PowerBooster_ = nullptr;

    // Bound to the highlights: grants the highlighted booster's level and moves on.
    void OnClick();

protected:
    void OnEnable() override;

private:
    void GrantTime();
    void GrantSize();
    void GrantPower();
};

}  // namespace Gulpa

#pragma once
// The fight's overlays: the tap-to-fire hint (shown by the boss once it has landed) and the fight
// intro overlay, shown when the boss lands, after the fight's interstitial advertisement when
// the pacing allows one. The first press of a fire button hides both.
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"

namespace Gulpa {

class BossAnimPanel : public Engine::Component {
public:
    static constexpr float kIntroAfterAdSeconds = 0.3f;  // real time

    Engine::GameObject* taptoFireUi = nullptr;
    Engine::GameObject* bossFghtBlockerAnim = nullptr;

    void ShowTapToFire();
    void HideTapToFire();
    // Hub: OnBossLanding.
    void ShowBossFightStartAnim();
    // Hub: OnFirstClick.
    void HideBossFightStartAnim();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowIntroAfterAd();

    // Between the landing and the first press: an advertisement that closes later than that
    // brings no intro over a running fight.
    bool _awaitingFirstPress = false;
};

}  // namespace Gulpa

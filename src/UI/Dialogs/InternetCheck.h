#pragma once
// The remote-switchable no-internet overlay. On its first frame it hides the overlay; when the
// remote setting enable_no_internet is on it checks the device's reachability 1 s later and then
// every 5 s. Offline: the overlay shows, its try-again button re-runs the check, and the game
// slows to a time scale of 0.0001 (not 0, so game-time timers still creep on). Online: the overlay
// hides, the try-again listener goes, and the time scale is set back to 1 — on every successful
// check, also when the overlay was already hidden.
//
// The checks are timed in real time: in game time the slowed game would put the next automatic
// check hours away, leaving the overlay up after the connection is back.
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Routines/Routine.h"
#include "Engine/UI/Selectable.h"

namespace Gulpa {

class InternetCheck : public Engine::Component {
public:
    static constexpr double kFirstCheckSeconds = 1.0;
    static constexpr double kCheckSeconds = 5.0;
    static constexpr float kOfflineTimeScale = 0.0001f;

    Engine::GameObject* internetDialog = nullptr;
    Engine::Button* tryAgainButton = nullptr;

    void CheckInternet();

protected:
    void Start() override;

private:
    Engine::Routine CheckRepeatedly();
    void ShowInternetDialog();
    void HideInternetDialog();

    int _tryAgainListener = 0;
};

}  // namespace Gulpa

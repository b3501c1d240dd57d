#pragma once
// The buttons of the rate-the-game prompt. Close: the prompt comes back rateus_level_interval
// levels later (LastRateUsLevel = level index + interval + 1). Rate: the game's store page opens
// and the prompt never comes back (LastRateUsLevel = 30000). Both hide the panel. The buttons are
// listened to while this component is active.
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/UI/Selectable.h"

namespace Gulpa {

class ViewRateUs : public Engine::Component {
public:
    // The stored level of a player who chose to rate: beyond every level.
    static constexpr int kRatedLevel = 30000;

    Engine::Button* btnClose = nullptr;
    Engine::Button* btnRateUs = nullptr;
    Engine::GameObject* pnlRateUs = nullptr;

    void OnCloseClick();
    void OnRateUsClick();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HidePanel();

    int _closeListener = 0;
    int _rateListener = 0;
};

}  // namespace Gulpa

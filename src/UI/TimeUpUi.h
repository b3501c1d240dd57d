#pragma once
// The time-up panel: when the clock runs out before the target, it offers the one revive of the
// attempt for 5 s (a countdown bar). Watching the rewarded advertisement revives; declining (the
// button pops in 3 s into the countdown) or letting the countdown run out starts the boss fight.
// Exactly one of the three ends an offer. Hiding the panel ends the offer as well: an
// advertisement that reports back afterwards revives nothing, and the countdown stops without
// starting a boss fight.
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Tween/TweenHandle.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/Selectable.h"
#include "UI/RewardAdButton.h"
#include "UI/UiPanels.h"

namespace Gulpa {

class TimeUpUi : public Engine::Component, public ITimeUpPanel {
public:
    static constexpr float kBackgroundAlpha = 0.95f;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kCountdownSeconds = 5.f;
    static constexpr float kDeclineDelay = 3.f;
    static constexpr float kPopInSeconds = 0.15f;

    Engine::Image* RevivePanelBg = nullptr;
    Engine::GameObject* RevivePanel = nullptr;
    Engine::Image* ReviveTimerFill = nullptr;
    RewardAdButton* ReviveAdButton = nullptr;
    Engine::Button* Revive_NoAdButton = nullptr;  // its parent object pops in

    void Show(bool hasRevived) override;
    void Hide() override;

    // The advertisement reported back (through ReviveAdButton), and the decline button.
    void Revive();
    void Decline();

    bool IsCountingDown() const { return _countdown.IsActive(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartCountdown();
    void PopInDecline();
    void EndOffer();

    Engine::TweenHandle _countdown;
    int _declineListener = 0;
};

}  // namespace Gulpa

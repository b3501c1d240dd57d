/*
 * Runs the revive offer as a small state machine around one tween handle, _countdown. Show resets
 * the visuals and, if the revive is still unused, starts the countdown; the decline button pops in
 * either way. Revive and Decline both go through EndOffer first, so that neither a second press
 * nor the countdown can end the same offer again. An expired countdown only fires the boss event,
 * and the UI controller hides the panel in answer to it.
 */
#include "UI/TimeUpUi.h"

#include "Engine/Tween/Tweens.h"
#include "Engine/UI/UiTweens.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

using ZarnKit::Events::Action;
using ZarnKit::Events::EventManager;

void TimeUpUi::OnEnable() {
    if (ReviveAdButton) {
        ReviveAdButton->RewardAction += Action<>(this, &TimeUpUi::Revive);
        if (ReviveAdButton->AdButton)
            ReviveAdButton->AdButton->SetInteractable(true);
    }
    if (Revive_NoAdButton) {
        // The id is kept so that OnDisable removes just this listener; the Ref guards against a
        // click after the component is gone.
        _declineListener =
            Revive_NoAdButton->OnClick().AddListener([self = Engine::Ref<TimeUpUi>(this)] {
                if (self)
                    self->Decline();
            });
        Revive_NoAdButton->SetInteractable(true);
    }
}

void TimeUpUi::OnDisable() {
    if (ReviveAdButton)
        ReviveAdButton->RewardAction -= Action<>(this, &TimeUpUi::Revive);
    if (Revive_NoAdButton)
        Revive_NoAdButton->OnClick().RemoveListener(_declineListener);
    // A panel hidden from outside (a level load) takes its offer with it.
    _countdown.Kill();
}

void TimeUpUi::Show(bool hasRevived) {
    // Activation comes first: it runs OnEnable, which makes the buttons that EndOffer switched off
    // usable again.
    GetGameObject().SetActive(true);
    if (RevivePanelBg)
        RevivePanelBg->SetColor({0.f, 0.f, 0.f, 0.f});
    if (RevivePanel)
        RevivePanel->SetActive(false);
    if (!hasRevived) {
        if (RevivePanelBg)
            Engine::Tweens::Fade(*RevivePanelBg, kBackgroundAlpha, kFadeSeconds);
        if (RevivePanel)
            RevivePanel->SetActive(true);
        StartCountdown();
    }
    PopInDecline();
}

void TimeUpUi::Hide() {
    GetGameObject().SetActive(false);
}

void TimeUpUi::StartCountdown() {
    // Showing the panel twice must not leave two countdowns, each firing the boss event.
    _countdown.Kill();
    if (!ReviveTimerFill) {
        _countdown = Engine::Tweens::DelayedCall(
            kCountdownSeconds, [] { EventManager::DoFireStartMonsterSequenceEvent(); }, false);
        return;
    }
    ReviveTimerFill->SetFillAmount(1.f);
    _countdown = Engine::Tweens::FillAmount(*ReviveTimerFill, 0.f, kCountdownSeconds)
                     .SetEase(Engine::Ease::Linear)
                     .OnComplete([] { EventManager::DoFireStartMonsterSequenceEvent(); });
}

void TimeUpUi::PopInDecline() {
    if (!Revive_NoAdButton)
        return;
    Engine::Transform* popIn = Revive_NoAdButton->GetTransform().Parent();
    if (!popIn)
        return;
    // A pop-in left from an earlier Show would otherwise compete with this one for the same scale.
    Engine::Tweens::Kill(*popIn);
    popIn->SetLocalScale(Engine::Vector3(0.f));
    // With a running countdown the button is at full size after 3.15 s, which leaves about 1.85 s
    // to press it.
    Engine::Tweens::Scale(*popIn, 1.f, kPopInSeconds).SetDelay(kDeclineDelay);
}

void TimeUpUi::EndOffer() {
    if (ReviveAdButton && ReviveAdButton->AdButton)
        ReviveAdButton->AdButton->SetInteractable(false);
    if (Revive_NoAdButton)
        Revive_NoAdButton->SetInteractable(false);
    _countdown.Kill();
}

void TimeUpUi::Revive() {
    EndOffer();
    EventManager::DoFireReviveFromTimeUpEvent();
    Hide();
}

void TimeUpUi::Decline() {
    EndOffer();
    Hide();
    EventManager::DoFireStartMonsterSequenceEvent();
}

}  // namespace Gulpa

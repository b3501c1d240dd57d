/*
 * Switches two overlay objects in answer to hub events. A landing shows the intro at once when no
 * interstitial is due; otherwise the intro waits for the advertisement's callback and a short
 * delay. _awaitingFirstPress spans that wait, so the first press or a disabled panel cancels the
 * pending intro.
 */
#include "Game/Boss/BossAnimPanel.h"

#include "Ads/AdsManager.h"
#include "Engine/Tween/Tweens.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

using ZarnKit::Events::Action;
using ZarnKit::Events::EventManager;

void BossAnimPanel::OnEnable() {
    EventManager::OnBossLanding += Action<>(this, &BossAnimPanel::ShowBossFightStartAnim);
    EventManager::OnFirstClick += Action<>(this, &BossAnimPanel::HideBossFightStartAnim);
    EventManager::OnFirstClick += Action<>(this, &BossAnimPanel::HideTapToFire);
}

void BossAnimPanel::OnDisable() {
    EventManager::OnBossLanding -= Action<>(this, &BossAnimPanel::ShowBossFightStartAnim);
    EventManager::OnFirstClick -= Action<>(this, &BossAnimPanel::HideBossFightStartAnim);
    EventManager::OnFirstClick -= Action<>(this, &BossAnimPanel::HideTapToFire);
    _awaitingFirstPress = false;
}

void BossAnimPanel::ShowTapToFire() {
    taptoFireUi->SetActive(true);
}

void BossAnimPanel::HideTapToFire() {
    taptoFireUi->SetActive(false);
}

void BossAnimPanel::ShowBossFightStartAnim() {
    _awaitingFirstPress = true;
    // Without an ads manager in the scene no advertisement can be shown: the intro comes at once.
    AdsManager* ads = AdsManager::Instance();
    if (!ads || !ads->IsInterCanBeSeenAfterLastInter()) {
        bossFghtBlockerAnim->SetActive(true);
        return;
    }
    // A declined request never calls back: the fight then goes on without the intro.
    const Engine::Ref<BossAnimPanel> self(this);
    ads->CallInterstitial(
        AdsPlacement::monster_fight,
        [self] {
            // The Ref is tested after the delay, as the panel may be gone by the time the
            // advertisement has closed.
            Engine::Tweens::DelayedCall(kIntroAfterAdSeconds, [self] {
                if (self)
                    self->ShowIntroAfterAd();
            });
        },
        false);
}

void BossAnimPanel::ShowIntroAfterAd() {
    // Both are asked now, not when the advertisement was requested, since a press or a disabling
    // may have come in between.
    if (_awaitingFirstPress && IsActiveAndEnabled())
        bossFghtBlockerAnim->SetActive(true);
}

void BossAnimPanel::HideBossFightStartAnim() {
    _awaitingFirstPress = false;
    bossFghtBlockerAnim->SetActive(false);
}

}  // namespace Gulpa

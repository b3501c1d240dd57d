/*
 * Keeps an advertisement button in step with whether a rewarded advertisement is loaded. Poll
 * waits, passes the answer to SetRewardAvailableState and starts its own successor, so the checks
 * form a chain that StopUpdater breaks. SetRewardAvailableState also decides what a tap does, by
 * installing either RequestAd or ShakeButton as the click listener.
 */
#include "UI/RewardAdButton.h"

#include "Ads/AdsManager.h"
#include "Engine/Core/Object.h"
#include "Engine/Routines/Routine.h"
#include "Engine/Tween/Tweens.h"

namespace Gulpa {

void RewardAdButton::OnEnable() {
    _boosterRect = &GetGameObject().GetTransform();
}

void RewardAdButton::Start() {
    // Until its first answer the button would look available yet ignore taps (no listener):
    // ask once at once, unless the owner has already stopped the polling.
    if (_shouldUpdate)
        SetRewardAvailableState(IsAdLoaded());
    // The poll starts even if ShouldUpdate is already cleared; its first pass then ends in
    // StopUpdater, which shows the button as available.
    StartRoutine(Poll());
}

bool RewardAdButton::IsAdLoaded() {
    AdsManager* ads = AdsManager::Instance();
    return ads && ads->IsRewardedAdLoaded();
}

void RewardAdButton::StartUpdater() {
    // Ends a chain that is already running, so that repeated calls do not multiply the checks.
    StopAllRoutines();
    _shouldUpdate = true;
    StartRoutine(Poll());
}

void RewardAdButton::StopUpdater() {
    _shouldUpdate = false;
    StopAllRoutines();
    SetRewardAvailableState(true);
}

Engine::Routine RewardAdButton::Poll() {
    co_await Engine::WaitForSecondsRealtime(kPollSeconds);
    if (!_shouldUpdate) {
        StopUpdater();
        co_return;
    }
    SetRewardAvailableState(IsAdLoaded());
    StartRoutine(Poll());
}

void RewardAdButton::SetRewardAvailableState(bool available) {
    _showsAvailable = available;
    // This runs again on every poll, so the old listener must go first; otherwise one tap would
    // send several requests, or both request and shake. Listeners that others added to AdButton
    // are removed too.
    if (AdButton)
        AdButton->OnClick().RemoveAllListeners();
    if (LoadingIndicator)
        LoadingIndicator->SetActive(!available);
    const Engine::Color tint = available ? Engine::Color::White() : GrayedOutColor;
    for (Engine::Image* image : ImagesToGrayOut)
        if (image)
            image->SetColor(tint);
    for (Engine::Text* text : TextsToGrayOut)
        if (text)
            text->SetColor(tint);
    if (!AdButton)
        return;
    Engine::Ref<RewardAdButton> self(this);
    if (available)
        AdButton->OnClick().AddListener([self] {
            if (self)
                self->RequestAd();
        });
    else
        AdButton->OnClick().AddListener([self] {
            if (self)
                self->ShakeButton();
        });
}

void RewardAdButton::RequestAd() {
    // With no handler to run, no advertisement is requested and Requests does not count the tap.
    if (RewardAction.Empty())
        return;
    AdsManager* ads = AdsManager::Instance();
    if (!ads)
        return;
    ++_requests;
    Engine::Ref<RewardAdButton> self(this);
    ads->ShowRewardedAd(placement, [self](bool /*rewarded*/) {
        if (self)
            self->RewardAction.Invoke();
    });
}

void RewardAdButton::ShakeButton() {
    if (!Shake || !_boosterRect)
        return;
    // A tap during a shake replaces it. The steps take 0.37 s together and finish at angle 0, so
    // the button ends upright.
    _s.Kill();
    Engine::Transform& t = *_boosterRect;
    _s = Engine::Tweens::NewSequence();
    _s.Append(Engine::Tweens::LocalRotate(t, {0.f, 0.f, 5.f}, 0.06f))
        .Append(Engine::Tweens::LocalRotate(t, {0.f, 0.f, -7.f}, 0.13f))
        .Append(Engine::Tweens::LocalRotate(t, {0.f, 0.f, 2.f}, 0.08f))
        .Append(Engine::Tweens::LocalRotate(t, {0.f, 0.f, -2.f}, 0.07f))
        .Append(Engine::Tweens::LocalRotate(t, {0.f, 0.f, 0.f}, 0.03f))
        .SetEase(Engine::Ease::InSine);
}

}  // namespace Gulpa

/*
 * Each call is logged, and the calls that need an answer start a routine that waits and then acts.
 * Loading a rewarded advertisement raises the ready flag; showing one lowers it, pays the callback
 * and loads the next, so the cycle keeps itself going after Initialize. Showing an interstitial
 * ends in the ads manager's close handler, while banners and medium rectangles always count as
 * loaded.
 */
#include "Ads/EditorAdNetwork.h"

#include "Ads/AdsManager.h"
#include "Engine/Log/Debug.h"
#include "Engine/Random/Random.h"

namespace Gulpa {

using Engine::Debug;

void EditorAdNetwork::Initialize() {
    Debug::Log("[EditorAdNetwork] Initialize");
    LoadRewardedAd();
}

void EditorAdNetwork::LoadRewardedAd() {
    Debug::Log("[EditorAdNetwork] LoadRewardedAd");
    StartRoutine(MakeAvailable(Engine::Random::Range(0.5f, 1.f)));
}

Engine::Routine EditorAdNetwork::MakeAvailable(float delay) {
    co_await Engine::WaitForSeconds(delay);
    m_AdAvailable = true;
}

void EditorAdNetwork::ShowRewardedAd(const std::string& placement,
                                     std::function<void(bool)> callback) {
    Debug::Log("[EditorAdNetwork] ShowRewardedAd.Placement: " + placement);
    // Lowered before the wait, so that IsRewardedAdLoaded answers false until the reload is done:
    // 0.3 s of showing plus 0.5 to 1 s of loading, unless an earlier load is still pending.
    m_AdAvailable = false;
    StartRoutine(FinishRewarded(std::move(callback)));
}

Engine::Routine EditorAdNetwork::FinishRewarded(std::function<void(bool)> callback) {
    co_await Engine::WaitForSeconds(0.3);
    // Calling an empty std::function would throw, and the reload below would then not start.
    if (callback)
        callback(true);
    LoadRewardedAd();
}

void EditorAdNetwork::LoadInterstitialAd() {
    Debug::Log("[EditorAdNetwork] LoadInterstitialAd");
}

void EditorAdNetwork::ShowInterstitial(const std::string& placement) {
    Debug::Log("[EditorAdNetwork] ShowInterstitialPlacement: " + placement);
    StartRoutine(CloseInterstitial());
}

Engine::Routine EditorAdNetwork::CloseInterstitial() {
    co_await Engine::WaitForSecondsRealtime(0.1);  // closes even while the game is paused
    // Looked up after the wait, because the manager may have gone in the meantime; then there is
    // nobody to tell.
    if (AdsManager* manager = AdsManager::Instance())
        manager->OnInterstitialClosed();
}

void EditorAdNetwork::ShowBanner() {
    Debug::Log("[EditorAdNetwork] ShowBanner");
}

void EditorAdNetwork::HideBanner() {
    Debug::Log("[EditorAdNetwork] HideBanner");
}

bool EditorAdNetwork::IsBannerAdLoaded() {
    Debug::Log("[EditorAdNetwork] Is Banner Ad Loaded");
    return true;
}

void EditorAdNetwork::ShowMRec(const std::string& value) {
    Debug::Log("[EditorAdNetwork] ShowMRec" + value);
}

void EditorAdNetwork::HideMRec() {
    Debug::Log("[EditorAdNetwork] HideMrec");
}

bool EditorAdNetwork::IsMrecAdLoaded() {
    Debug::Log("[EditorAdNetwork] Is Mrec Ad Loaded");
    return true;
}

void EditorAdNetwork::ShowAppOpen() {
    Debug::Log("[EditorAdNetwork] ShowAppOpen");
}

}  // namespace Gulpa

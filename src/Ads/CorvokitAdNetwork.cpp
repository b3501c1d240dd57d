/*
 * Keeps interstitial, rewarded and banner ads loaded through the mediation SDK and shows them on
 * request. Initialize starts the SDK, whose Initialized event fills in the ad unit ids and starts
 * the first loads; after that a Hidden event loads the next ad and a LoadFailed event retries with
 * growing delays. Handlers are posted to the main thread, except the reward, which only sets a
 * flag that Update turns into the caller's callback. OnEnable has to subscribe before Initialize
 * runs, or the Initialized event could be missed.
 */
#include "Ads/CorvokitAdNetwork.h"

#include <algorithm>
#include <cmath>

#include "Ads/MainThreadPoster.h"
#include "Analytics/AnalyticsManager.h"
#include "Analytics/ByteBrewAnalyticsManager.h"
#include "Analytics/GAManager.h"
#include "Engine/Log/Debug.h"
#include "Engine/Math/Color.h"

namespace Gulpa {

namespace {

// SDK calls may throw; a failed call leaves the advertisement not ready, which callers see.
template <class F>
void Guarded(F&& call) {
    try {
        call();
    } catch (...) {
    }
}

}  // namespace

void CorvokitAdNetwork::Initialize() {
    _settings = Platform::ReadMediationSettings();
    // The SDK is optional: without it loads and shows do nothing and the readiness checks answer
    // false.
    if (!Sdk)
        return;
    if (_settings.Valid)
        Sdk->SetSdkKey(_settings.SdkKey);
    else  // without a key the SDK reports a failed initialisation: the network is unavailable
        Engine::Debug::LogWarning(
            "The mediation network is unavailable: its settings are malformed");
    // Called even without a key, so that the Initialized event still arrives; AdsManager starts
    // its banner wait on that event.
    Sdk->Initialize();
}

void CorvokitAdNetwork::OnEnable() {
    if (!Sdk)
        return;
    const MainThreadPoster<CorvokitAdNetwork> post(this);
    Platform::MediationEvents& events = Sdk->Events();
    using Info = Platform::MediationAdInfo;
    using Unit = std::string;
    std::vector<std::function<void()>> removes;
    // Adds a handler and records its removal in one step, so the two lists cannot drift apart. The
    // remover refers to the SDK's event object itself, which must therefore live until OnDisable.
    auto on = [&removes](auto& event, auto handler) {
        const auto token = event.Add(std::move(handler));
        removes.push_back([&event, token] { event.Remove(token); });
    };
    on(events.Initialized, [post](const Platform::MediationConfiguration&) {
        post([](CorvokitAdNetwork& n) { n.OnSdkInitialized(); });
    });
    // A successful load resets the back-off, so the next failure waits 2 s again.
    on(events.Interstitial.Loaded, [post](const Unit&, const Info&) {
        post([](CorvokitAdNetwork& n) { n.interAdRetryAttempt = 0; });
    });
    on(events.Interstitial.LoadFailed, [post](const Unit&, const Platform::AdError&) {
        post([](CorvokitAdNetwork& n) { n.OnInterstitialLoadFailed(); });
    });
    // An interstitial is used up once shown, so the next one is requested as soon as it closes.
    on(events.Interstitial.Hidden, [post](const Unit&, const Info&) {
        post([](CorvokitAdNetwork& n) { n.LoadInterstitialAd(); });
    });
    on(events.Interstitial.DisplayFailed,
       [post](const Unit&, const Platform::AdError&, const Info&) {
           post([](CorvokitAdNetwork& n) {
               if (n._maxInitComplete)
                   AnalyticsManager::LogInterVideoDisplayFailedEvent(AdNetwork::MaxAdNetwork);
           });
       });
    on(events.Rewarded.Loaded, [post](const Unit&, const Info&) {
        post([](CorvokitAdNetwork& n) { n.rewardedAdRetryAttempt = 0; });
    });
    on(events.Rewarded.LoadFailed, [post](const Unit&, const Platform::AdError&) {
        post([](CorvokitAdNetwork& n) { n.OnRewardedLoadFailed(); });
    });
    on(events.Rewarded.Hidden, [post](const Unit&, const Info&) {
        post([](CorvokitAdNetwork& n) { n.LoadRewardedAd(); });
    });
    on(events.Rewarded.DisplayFailed, [post](const Unit&, const Platform::AdError&, const Info&) {
        post([](CorvokitAdNetwork& n) {
            if (n._maxInitComplete)
                AnalyticsManager::LogRewardedVideoDisplayFailedEvent(AdNetwork::MaxAdNetwork);
        });
    });
    // The only event that is not handed over: it sets the flag that Update polls.
    on(events.Rewarded.RewardReceived,
       [flag = _rewardVideoFlag](const Unit&, const Platform::Reward&, const Info&) {
           // This store and the exchange in Update are the whole handover. The lambda holds the
           // flag pointer and not the component, so it touches no other state.
           flag->store(true);
       });
    on(events.Banner.Loaded, [post](const Unit&, const Info&) {
        post([](CorvokitAdNetwork& n) {
            // The first loaded banner marks the network as ready; a later load failure clears only
            // isBannerLoaded.
            n.initComplete = true;
            n.isBannerLoaded = true;
        });
    });
    on(events.Banner.LoadFailed, [post](const Unit&, const Platform::AdError&) {
        post([](CorvokitAdNetwork& n) { n.isBannerLoaded = false; });
    });
    _unsubscribe = std::move(removes);
}

// Empties the list after running it, so a second call removes nothing twice and OnEnable can fill
// it anew.
void CorvokitAdNetwork::OnDisable() {
    for (auto& remove : _unsubscribe)
        remove();
    _unsubscribe.clear();
}

void CorvokitAdNetwork::OnSdkInitialized() {
    _maxInitComplete = true;
    // The ids come from the settings read in Initialize and must be in place before StartUpLoads
    // uses them.
    bannerAdUnitId = _settings.BannerUnit;
    interstitialAdUnitId = _settings.InterstitialUnit;
    rewardedAdUnitId = _settings.RewardedUnit;
    StartRoutine(StartUpLoads());
}

// Spreads the first loads out: interstitial at once, banner after 1 s, rewarded after 2 s, all in
// real time, so a paused game does not hold them up.
Engine::Routine CorvokitAdNetwork::StartUpLoads() {
    LoadInterstitialAd();
    co_await Engine::WaitForSecondsRealtime(1.0);
    if (Sdk) {
        // An exception from the banner calls ends here, so the rewarded load below still happens.
        Guarded([&] {
            Sdk->CreateBanner(bannerAdUnitId, Platform::ViewPosition::Bottom);
            // Alpha 0 makes the area behind the banner transparent.
            Sdk->SetBannerBackgroundColor(bannerAdUnitId, Engine::Color{1.f, 1.f, 1.f, 0.f});
        });
    }
    co_await Engine::WaitForSecondsRealtime(1.0);
    LoadRewardedAd();
}

// ---- back-off ---------------------------------------------------------------------------------

bool CorvokitAdNetwork::RetryLater(int& attempt, const char* name,
                                   void (CorvokitAdNetwork::*load)()) {
    // Called with the counter at 0 to 6 it schedules a load, at 7 it refuses, which makes seven
    // retries in a row. Only a successful load sets the counter back to 0.
    if (attempt > 6)
        return false;  // gives up until something else asks for a load
    ++attempt;
    // The delays run 2, 4, 8, 16, 32, 64 and 64 s; min caps the exponent at 6 when the counter
    // reaches 7.
    const float delay = std::pow(2.f, static_cast<float>(std::min(6, attempt)));
    Invoke(name, delay, [this, load] { (this->*load)(); });
    return true;
}

// Interstitial and rewarded ads count separately, so failures of one do not lengthen the waits of
// the other.
void CorvokitAdNetwork::OnInterstitialLoadFailed() {
    RetryLater(interAdRetryAttempt, "LoadInterstitialAd", &CorvokitAdNetwork::LoadInterstitialAd);
}

void CorvokitAdNetwork::OnRewardedLoadFailed() {
    RetryLater(rewardedAdRetryAttempt, "LoadRewardedAd", &CorvokitAdNetwork::LoadRewardedAd);
}

// ---- full-screen advertisements ---------------------------------------------------------------

void CorvokitAdNetwork::LoadInterstitialAd() {
    // Reached from start-up, from the Hidden event and from the back-off. An exception here is
    // swallowed and schedules no retry by itself; only a LoadFailed event does.
    if (Sdk)
        Guarded([&] { Sdk->LoadInterstitial(interstitialAdUnitId); });
}

bool CorvokitAdNetwork::IsInterstitialAdLoaded() {
    return Sdk && Sdk->IsInterstitialReady(interstitialAdUnitId);
}

void CorvokitAdNetwork::ShowInterstitial(const std::string& placement) {
    if (Sdk)
        Guarded([&] { Sdk->ShowInterstitial(interstitialAdUnitId, placement); });
}

void CorvokitAdNetwork::LoadRewardedAd() {
    if (Sdk)
        Guarded([&] { Sdk->LoadRewarded(rewardedAdUnitId); });
}

bool CorvokitAdNetwork::IsRewardedAdLoaded() {
    // False without an SDK, which sends AdsManager on to the other network.
    return Sdk && Sdk->IsRewardedReady(rewardedAdUnitId);
}

void CorvokitAdNetwork::ShowRewardedAd(const std::string& placement,
                                       std::function<void(bool)> callback) {
    // Stored before the SDK is called, so a reward reported during the call finds it. It replaces
    // a callback that is still waiting.
    actionToCallOnRewardedAdReceivedReward = std::move(callback);
    if (Sdk)
        Guarded([&] { Sdk->ShowRewarded(rewardedAdUnitId, placement); });
}

void CorvokitAdNetwork::Update() {
    // Reads and clears the flag in one atomic step, so a reward set from another thread at that
    // moment is not lost. Two rewards before the same Update count as one.
    if (!_rewardVideoFlag->exchange(false))
        return;
    if (actionToCallOnRewardedAdReceivedReward)
        StartRoutine(DeliverReward());
}

// Reports only success: the callback receives true here and is not called with false anywhere in
// this class.
Engine::Routine CorvokitAdNetwork::DeliverReward() {
    co_await Engine::WaitForSecondsRealtime(0.25);
    // Whatever callback is pending now: a newer request replaces the earlier one.
    std::function<void(bool)> callback = std::move(actionToCallOnRewardedAdReceivedReward);
    // Emptied before the call, because the callback may request another rewarded ad and store a
    // new callback that must survive.
    actionToCallOnRewardedAdReceivedReward = nullptr;
    if (callback)
        callback(true);
}

// ---- banner and medium rectangle --------------------------------------------------------------

void CorvokitAdNetwork::ShowBanner() {
    // Counts calls and not distinct banners: each refresh round of AdsManager that picks this
    // network adds an event.
    AnalyticsManager::LogBannerShownEvent(AdNetwork::MaxAdNetwork);
    if (Sdk)
        Sdk->ShowBanner(bannerAdUnitId);
}

void CorvokitAdNetwork::HideBanner() {
    if (Sdk)
        Sdk->HideBanner(bannerAdUnitId);
}

void CorvokitAdNetwork::ShowMRec(const std::string& placement) {
    // A repeated call while the rectangle is up would otherwise report it as shown a second time.
    if (isMRecShowing)
        return;
    ByteBrewAnalyticsManager::LogMRecShownEvent(placement);
    GAManager::LogMRecShownEvent(placement, AdNetwork::MaxAdNetwork);
    if (Sdk)
        Sdk->ShowMRec(MRecAdUnitId);
    isMRecShowing = true;
}

void CorvokitAdNetwork::HideMRec() {
    // Lets AdsManager hide the rectangle on both networks without knowing which one showed it.
    if (!isMRecShowing)
        return;
    if (Sdk)
        Sdk->HideMRec(MRecAdUnitId);
    isMRecShowing = false;
}

}  // namespace Gulpa

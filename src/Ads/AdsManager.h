#pragma once
// The single entry point through which the game asks for advertisements: the bottom banner and
// its refresh loop, the medium rectangle, paced interstitials, rewarded advertisements with a
// result callback, and app-open advertisements on returning to the foreground. It owns two
// networks: adNetwork (the mediation network) and admobAdNetwork (the single ad network). Whether
// the mediation network is used at all is decided once at start from the free memory; then every
// request tries it first and falls back to the ad network. Every attempt, success and failure is
// reported to analytics with the network path taken.
//
// Pacing runs on the local wall clock of the world's clock (in simulated runs it moves with the
// simulated real time), so delays keep running while the game is paused.
//
// Main thread only. SDK events (mediation SDK, application-state notifier) are handed to the main
// thread before any handler here runs; the hub's OnAdmobAdClosed is fired on the main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Ads/AdTypes.h"
#include "Ads/IAdNetwork.h"
#include "Engine/Core/Component.h"
#include "Engine/Device/LowMemoryWarning.h"
#include "Engine/Time/Clock.h"
#include "Platform/Ads/AppStateNotifier.h"
#include "Platform/Ads/MediationSdk.h"

namespace Platform {
class AdNetworkSdk;
}

namespace Gulpa {

class AdsManager : public Engine::Component {
public:
    // The single manager; when none is set, the first one found in the loaded objects.
    static AdsManager* Instance();
    static inline AdsManager* m_Instance = nullptr;

    // Designer-set: the two networks and the SDKs whose events the manager listens to (either SDK
    // may be absent, e.g. with the editor's fake networks).
    IAdNetwork* adNetwork = nullptr;
    IAdNetwork* admobAdNetwork = nullptr;
    std::shared_ptr<Platform::MediationSdk> mediationSdk;
    std::shared_ptr<Platform::AdNetworkSdk> adNetworkSdk;

    int Init_MemoryThreshold = 400;    // MB: the mediation network is used only above this
    int AdShow_MemoryThershold = 100;  // MB: full-screen requests only above this
    bool CanShowAppopenOnStart = true;

    bool isMaxAvailable = false;
    bool isMaxInitialized = false;
    bool canShowInterstitial = true;
    bool canShowAppOpenAd = false;
    Engine::WallTime lastDisplayInterstitialTime{};
    double timePassedSinceLastInter = 0.0;
    std::function<void()> actionToCallOnInterstitialClose;
    bool isMrecShowing = false;

    // Runs once, on the manager's first frame.
    void Initialize();

    void ShowBanner();
    void HideBanner();
    void RefreshBannerAd();
    void ShowMRec(const std::string& placement);
    void HideMRec(const std::string& placement);

    bool IsInterCanBeSeenAfterLastInter();
    bool IsQuickInterCanBeSeenAfterLastInter();
    bool CanShowAdInThisLevel();
    // True when an interstitial was started. isQuickAd is accepted and not used: every request is
    // paced with the normal delay.
    bool CallInterstitial(AdsPlacement placement, std::function<void()> actionToCall,
                          bool isQuickAd);
    bool IsInterstitialAdLoaded();
    bool IsRewardedAdLoaded();
    // The callback is not called at all when there is no internet or too little free memory.
    void ShowRewardedAd(const std::string& placement, std::function<void(bool)> callback);

    void ResetInterTime();
    // The end of a full-screen advertisement (the editor network calls this one directly).
    void OnInterstitialClosed();
    void OnInterstitialClosed(const std::string& adUnit, const Platform::MediationAdInfo& info);
    void OnAdmobInterstitialClosed();
    void OnInterstitialFailedToDisplay(const std::string& adUnit, const Platform::AdError& error,
                                       const Platform::MediationAdInfo& info);
    void SetRamThreshold(int threshold);
    void ShowAppOpenAd();
    void AppStateChanged(Platform::AppState state);

    // Test operations: one network called directly, without pacing or reports.
    void ShowMobInter();
    void ShowMobRewarded();
    void ShowMobBanner();
    void HideMobBanner();
    void ShowMobMrecBanner();
    void HideMobMrecBanner();
    void ShowInter();
    void ShowRewarded();
    void ShowMaxBanner();
    void HideMaxBanner();
    void ShowMrecBanner();
    void HideMrecBanner();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    bool CallInterstitialAd(AdsPlacement placement, std::function<void()> actionToCall,
                            bool isQuickAd);
    void ShowInterstitial(const std::string& placement);
    void OnMaxSdkInitialized(const Platform::MediationConfiguration& configuration);
    void OnMaxBannerLoaded();
    void StartBannerWait();
    void StartUpAppOpen();
    // The engine's low-memory warning: drop the content nobody uses any more.
    void OnLowMemory();
    void RunStoredAction();
    void StopInterstitialTimeout();
    // Seconds since the last interstitial ended; never negative: after the clock was set back
    // the wait starts again.
    double SecondsSinceLastInter();
    // The ad-network path of a report: the fallback behind the mediation network, or alone.
    AdNetwork AdmobPath() const {
        return isMaxAvailable ? AdNetwork::AdmobAdNetwork : AdNetwork::AdmobOnly;
    }
    AdNetwork TriedPath() const {
        return isMaxAvailable ? AdNetwork::MaxAndAdmob : AdNetwork::AdmobOnly;
    }

    Engine::Routine BannerWait();
    Engine::Routine InterstitialTimeout();
    Engine::Routine AppOpenAfterStart();

    Engine::RoutineHandle _interstitialTimeout;
    // SDK subscriptions, removed when the manager becomes inactive.
    std::vector<std::function<void()>> _unsubscribe;
    // The low-memory subscription, from the first frame until the manager is destroyed.
    Engine::LowMemoryWarning::Token _lowMemory = 0;
};

}  // namespace Gulpa

#pragma once
// The single ad network: the network contract over the ad-network SDK. Always used: as the
// fallback behind the mediation network, or alone, in which case it runs the user-consent flow
// before it starts the SDK. It is the only source of app-open advertisements. It keeps a banner,
// an interstitial, a rewarded and an app-open advertisement loaded, retries failed interstitial
// and rewarded loads for ever (2, 4, ... 64, 64 ... s of game time), reports every paid
// impression to revenue reporting, and tells the ads manager that one of its full-screen
// advertisements has ended through the hub's OnAdmobAdClosed. An app-open advertisement pauses
// the game (time scale 0.0001) while it is shown; one that has not reported its end after
// kAppOpenGuardSeconds of real time is taken as ended, with a warning, so that the game runs on.
//
// The unit identifiers and the test device identifier are settings of the build
// (Platform/Ads/AdSettings.h), read at Initialize and never logged. When one of them is
// malformed the network is unavailable: the SDK is not started and nothing is ever ready.
//
// Threads: load callbacks and every event arrive on the SDK's worker thread. The reward handler
// only sets a flag that Update polls; everything else is handed to the main thread first.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "Ads/AdTypes.h"
#include "Ads/IAdNetwork.h"
#include "Engine/Time/Clock.h"
#include "Platform/Ads/AdNetworkSdk.h"
#include "Platform/Ads/AdSettings.h"

namespace Gulpa {

class AdmobAdNetwork : public IAdNetwork {
public:
    static constexpr double kAppOpenGuardSeconds = 60.0;

    // The SDK this adapter drives (designer-set; the adapter keeps it alive).
    std::shared_ptr<Platform::AdNetworkSdk> Sdk;

    std::string BOTTOM_BANNER_AD_UNIT_ID;
    std::string INTER_AD_UNIT_ID;
    std::string REWARDED_AD_UNIT_ID;
    std::string APP_OPEN_AD_UNIT_ID;
    std::string MREC_AD_UNIT_ID;

    std::shared_ptr<Platform::AdView> _bannerView;
    std::shared_ptr<Platform::AdView> MrecView;
    std::shared_ptr<Platform::FullScreenAd> _interstitialAd;
    std::shared_ptr<Platform::FullScreenAd> _rewardedAd;
    std::shared_ptr<Platform::FullScreenAd> appOpenAd;
    bool isBannerLoaded = false;
    bool isMRecLoaded = false;
    bool isShowingAppOpenAd = false;
    Engine::WallTime appOpenLoadTime{};
    std::function<void(bool)> rewardedCallBack;
    int _retryRewardedAttempt = 0;
    int _retryInterstitialAttempt = 0;
    AdImpressionData bannerImp, mrecImp, interImp, rewardedImp, appOpenImp;
    std::shared_ptr<Platform::ConsentForm> _consentForm;

    bool RewardVideoFlag() const { return _rewardVideoFlag->load(); }
    // The SDK has reported its start-up (and the loading routine has begun).
    bool SdkInitialized() const { return _sdkInitialized; }

    void Initialize() override;
    bool IsBannerAdLoaded() override { return _bannerView && isBannerLoaded; }
    void ShowBanner() override;
    void HideBanner() override;
    bool IsMrecAdLoaded() override { return MrecView && isMRecLoaded; }
    void ShowMRec(const std::string& placement) override;
    void HideMRec() override;
    void LoadInterstitialAd() override;
    bool IsInterstitialAdLoaded() override;
    void ShowInterstitial(const std::string& placement) override;
    void LoadRewardedAd() override;
    bool IsRewardedAdLoaded() override;
    void ShowRewardedAd(const std::string& placement, std::function<void(bool)> callback) override;
    void ShowAppOpen() override;

    void SetUpAdKeys();
    void InitAdmob();
    void CreateBannerView();
    void LoadBanner();
    void CreateMREC();
    void LoadMREC();
    void LoadAppOpenAd();
    // The held app-open advertisement was loaded less than four hours ago.
    bool IsAdAvailable() const;

protected:
    void Update() override;

private:
    void RequestConsent();
    void OnConsentInfoUpdated(std::optional<Platform::ConsentError> error);
    void OnConsentFormLoaded(std::shared_ptr<Platform::ConsentForm> form,
                             std::optional<Platform::ConsentError> error);
    void OnSdkInitialized();
    Engine::Routine LoadingRoutine();
    Engine::Routine DeliverReward();
    void RetryLater(int& attempt, const char* name, void (AdmobAdNetwork::*load)());
    void OnInterstitialLoaded(std::shared_ptr<Platform::FullScreenAd> ad,
                              std::optional<Platform::AdError> error);
    void OnRewardedLoaded(std::shared_ptr<Platform::FullScreenAd> ad,
                          std::optional<Platform::AdError> error);
    void OnAppOpenLoaded(std::shared_ptr<Platform::FullScreenAd> ad,
                         std::optional<Platform::AdError> error);
    void OnAppOpenOpened();
    void OnAppOpenEnded();
    Engine::Routine AppOpenGuard();
    // A new view replaces the old one, which leaves the screen for good.
    std::shared_ptr<Platform::AdView> CreateView(std::shared_ptr<Platform::AdView>& slot,
                                                 const std::string& unit, Platform::ViewSize size,
                                                 bool& loaded, AdImpressionData& imp);
    void LoadView(std::shared_ptr<Platform::AdView>& slot, bool loaded,
                  void (AdmobAdNetwork::*create)());

    Platform::AdNetworkSettings _settings;
    bool _sdkInitialized = false;
    Engine::RoutineHandle _appOpenGuard;
    std::shared_ptr<std::atomic<bool>> _rewardVideoFlag =
        std::make_shared<std::atomic<bool>>(false);
};

}  // namespace Gulpa

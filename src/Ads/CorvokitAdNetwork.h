#pragma once
// The mediation network: the network contract over the ad-mediation SDK. It keeps one
// interstitial and one rewarded advertisement loaded, retrying failed loads with exponential
// back-off (2, 4, ... 64 s of game time; it gives up after the eighth failure in a row), keeps a
// bottom banner alive and turns the SDK's reward event into a main-thread callback. It never
// serves app-open advertisements and has no medium-rectangle unit.
//
// The SDK key and unit identifiers are settings of the build (Platform/Ads/AdSettings.h), read at
// Initialize and never logged. When one of them is malformed the network is unavailable: the SDK
// is not given the key, so its initialisation fails and nothing is ever loaded.
//
// Threads: every SDK event arrives on the SDK's worker thread. The reward event only sets a flag
// that Update polls; every other event is handed to the main thread before it touches anything.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Ads/IAdNetwork.h"
#include "Platform/Ads/AdSettings.h"
#include "Platform/Ads/MediationSdk.h"

namespace Gulpa {

class CorvokitAdNetwork : public IAdNetwork {
public:
    // The SDK this adapter drives (designer-set; the adapter keeps it alive).
    std::shared_ptr<Platform::MediationSdk> Sdk;

    std::string bannerAdUnitId;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string MRecAdUnitId;  // never filled: there is no medium-rectangle unit

    bool isBannerLoaded = false;
    bool isMrecLoaded = false;
    bool isMRecShowing = false;
    int interAdRetryAttempt = 0;
    int rewardedAdRetryAttempt = 0;
    std::function<void(bool)> actionToCallOnRewardedAdReceivedReward;

    bool MaxInitComplete() const { return _maxInitComplete; }
    // Set by the SDK's reward event (any thread), consumed by Update.
    bool RewardVideoFlag() const { return _rewardVideoFlag->load(); }

    void Initialize() override;
    void LoadRewardedAd() override;
    bool IsRewardedAdLoaded() override;
    void ShowRewardedAd(const std::string& placement, std::function<void(bool)> callback) override;
    void LoadInterstitialAd() override;
    bool IsInterstitialAdLoaded() override;
    bool IsBannerAdLoaded() override { return isBannerLoaded; }
    bool IsMrecAdLoaded() override { return isMrecLoaded; }
    void ShowInterstitial(const std::string& placement) override;
    void ShowBanner() override;
    void HideBanner() override;
    void ShowMRec(const std::string& placement) override;
    void HideMRec() override;
    void ShowAppOpen() override {}

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnSdkInitialized();
    void OnInterstitialLoadFailed();
    void OnRewardedLoadFailed();
    // Schedules the next load by name after the back-off delay; false once it gives up.
    bool RetryLater(int& attempt, const char* name, void (CorvokitAdNetwork::*load)());
    Engine::Routine StartUpLoads();
    Engine::Routine DeliverReward();

    Platform::MediationSettings _settings;
    bool _maxInitComplete = false;
    std::shared_ptr<std::atomic<bool>> _rewardVideoFlag =
        std::make_shared<std::atomic<bool>>(false);
    std::vector<std::function<void()>> _unsubscribe;
};

}  // namespace Gulpa

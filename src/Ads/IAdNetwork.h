#pragma once
// The contract every source of advertisements implements. The ads manager holds two networks
// through it (the mediation network and the single ad network) and calls them on the main thread
// only; a network whose SDK reports on another thread brings each result back to the main thread
// before it touches its state or calls a callback.
#include <functional>
#include <string>

#include "Engine/Core/Component.h"

namespace Gulpa {

class IAdNetwork : public Engine::Component {
public:
    // A public slot for a rewarded result callback; nothing reads it (each network keeps its own
    // pending callback).
    std::function<void(bool)> m_RewardedVideoAdCallback;
    // The network is ready: set by the real networks when their first banner has loaded, never
    // cleared. The ads manager waits on the ad network's flag before it refreshes banners.
    bool initComplete = false;
    // Set by the ads manager before Initialize: the ad network runs without the mediation network
    // in this run (and then asks for user consent first).
    bool isAdmobOnly = false;
    // Verbose-log switch; nothing consults it.
    bool debugLogs = false;

    virtual void Initialize() = 0;
    virtual void LoadRewardedAd() = 0;
    virtual bool IsRewardedAdLoaded() = 0;
    // Calls callback(true) once, on the main thread, when the user has earned the reward.
    virtual void ShowRewardedAd(const std::string& placement,
                                std::function<void(bool)> callback) = 0;
    virtual void LoadInterstitialAd() = 0;
    virtual bool IsInterstitialAdLoaded() = 0;
    virtual bool IsBannerAdLoaded() = 0;
    virtual bool IsMrecAdLoaded() = 0;
    // When it closes, one of the ads manager's close routes must run.
    virtual void ShowInterstitial(const std::string& placement) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void ShowMRec(const std::string& value) = 0;
    virtual void HideMRec() = 0;
    virtual void ShowAppOpen() = 0;
};

}  // namespace Gulpa

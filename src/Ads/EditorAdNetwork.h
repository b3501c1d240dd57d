#pragma once
// A fake network for runs without the device SDKs: every request is answered after a short delay,
// with log lines instead of SDK calls, so that the whole advertisement flow (pacing, rewarded
// callbacks, close handling) can be exercised. It never reports a failure, never sets
// initComplete and never calls a rewarded callback with false.
#include "Ads/IAdNetwork.h"
#include "Engine/Routines/Routine.h"

namespace Gulpa {

class EditorAdNetwork : public IAdNetwork {
public:
    // A fake rewarded advertisement is ready.
    bool m_AdAvailable = false;

    void Initialize() override;
    void LoadRewardedAd() override;
    bool IsRewardedAdLoaded() override { return m_AdAvailable; }
    void ShowRewardedAd(const std::string& placement, std::function<void(bool)> callback) override;
    void LoadInterstitialAd() override;
    bool IsInterstitialAdLoaded() override { return true; }
    bool IsBannerAdLoaded() override;
    bool IsMrecAdLoaded() override;
    void ShowInterstitial(const std::string& placement) override;
    void ShowBanner() override;
    void HideBanner() override;
    void ShowMRec(const std::string& value) override;
    void HideMRec() override;
    void ShowAppOpen() override;

private:
    Engine::Routine MakeAvailable(float delay);
    Engine::Routine FinishRewarded(std::function<void(bool)> callback);
    Engine::Routine CloseInterstitial();
};

}  // namespace Gulpa

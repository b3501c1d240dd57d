#pragma once
// Stand-in of the ad-mediation SDK. The game hands it the SDK key and initialises it; after the
// initialised event it loads and shows interstitial and rewarded advertisements by unit
// identifier, and keeps banner and medium-rectangle views that load by themselves once created.
// Fill, failures and latencies follow AdSimulation (settings under "Platform.Mediation.", or a
// script). Unit identifiers are only ever compared, never logged.
//
// Threads: operations are called on the main thread. Every event is delivered on the delivery
// worker thread (see Engine::DeliverySchedule), never on the main thread: adapters hand over to
// the main thread themselves. Events of one unit keep their order.
//
// A load that comes before the initialised event, or names a malformed unit, fails (code -1 or
// -2); a load while that unit is loading or loaded is ignored. A loaded full-screen advertisement
// is used up when shown. Showing: displayed, then revenue paid (with the impression's revenue),
// then, once it has run, reward received (rewarded only), then hidden when it closes (see
// AdScreen); a show without a loaded advertisement, a failed display or a show while another
// full-screen advertisement is on screen gives display failed instead. A view that fails to load
// tries again after "Platform.Mediation.BannerRetrySeconds"; a loaded view pays one impression each
// time it becomes visible.
#include <memory>
#include <string>

#include "Engine/Math/Color.h"
#include "Platform/Ads/AdKinds.h"
#include "Platform/Ads/AdSimulation.h"
#include "Platform/Common/Deliveries.h"
#include "Platform/Common/SdkEvent.h"

namespace Platform {

struct MediationConfiguration {
    bool Success = false;
};

struct MediationAdInfo {
    std::string AdUnitId;
    AdKind Kind = AdKind::Interstitial;
    std::string Format;       // the kind's name, as the SDK reports it
    std::string NetworkName;  // the demand network that served
    std::string Placement;    // as given to the show call
    double Revenue = 0.0;     // US dollars, for one impression
};

struct MediationFullScreenEvents {
    SdkEvent<std::string, MediationAdInfo> Loaded;
    SdkEvent<std::string, AdError> LoadFailed;
    SdkEvent<std::string, MediationAdInfo> Displayed;
    SdkEvent<std::string, AdError, MediationAdInfo> DisplayFailed;
    SdkEvent<std::string, MediationAdInfo> Hidden;
    SdkEvent<std::string, MediationAdInfo> RevenuePaid;
    SdkEvent<std::string, Reward, MediationAdInfo> RewardReceived;  // rewarded only
};

struct MediationViewEvents {
    SdkEvent<std::string, MediationAdInfo> Loaded;
    SdkEvent<std::string, AdError> LoadFailed;
    SdkEvent<std::string, MediationAdInfo> RevenuePaid;
};

struct MediationEvents {
    SdkEvent<MediationConfiguration> Initialized;
    MediationFullScreenEvents Interstitial;
    MediationFullScreenEvents Rewarded;
    MediationViewEvents Banner;
    MediationViewEvents MRec;
};

class MediationSdk {
public:
    explicit MediationSdk(std::shared_ptr<Engine::DeliverySchedule> schedule = WorldDeliveries());
    ~MediationSdk();  // events not yet delivered are dropped
    MediationSdk(const MediationSdk&) = delete;
    MediationSdk& operator=(const MediationSdk&) = delete;

    MediationEvents& Events();
    AdSimulation& Simulation();

    void SetSdkKey(std::string key);
    // Answers with Initialized: success when the SDK key is well formed.
    void Initialize();
    bool IsInitialized() const;

    void LoadInterstitial(const std::string& adUnitId);
    bool IsInterstitialReady(const std::string& adUnitId) const;
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement,
                          const std::string& customData = "");
    void LoadRewarded(const std::string& adUnitId);
    bool IsRewardedReady(const std::string& adUnitId) const;
    void ShowRewarded(const std::string& adUnitId, const std::string& placement,
                      const std::string& customData = "");

    // Views are created hidden and load at once. Unknown units are ignored by the other calls.
    void CreateBanner(const std::string& adUnitId, ViewPosition position);
    void SetBannerBackgroundColor(const std::string& adUnitId, Engine::Color color);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);
    void CreateMRec(const std::string& adUnitId, ViewPosition position);
    void ShowMRec(const std::string& adUnitId);
    void HideMRec(const std::string& adUnitId);
    bool IsViewVisible(const std::string& adUnitId) const;
    Engine::Color BannerBackgroundColor(const std::string& adUnitId) const;

    struct Core;

private:
    std::shared_ptr<Core> _core;
};

}  // namespace Platform

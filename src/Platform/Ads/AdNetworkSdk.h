#pragma once
// Stand-in of the ad-network SDK, with its consent service and application-state notifier. The
// game initialises it; afterwards it loads full-screen advertisements (interstitial, rewarded,
// app-open), each answered with an advertisement object or an error, and makes banner views
// (bottom banner, medium rectangle) that load on request. Fill, failures and latencies follow
// AdSimulation (settings under "Platform.AdNetwork.", or a script); paid events carry the
// impression's value in micro-units with "Platform.AdNetwork.Currency".
//
// Threads: operations are called on the main thread. Load callbacks, reward handlers and every
// event are called on the delivery worker thread (see Engine::DeliverySchedule), never on the main
// thread. Events of one advertisement object or view keep their order.
//
// Loads before initialisation has completed fail (code 0), as do loads of a malformed unit
// (code 1). An advertisement object shows once: opened, paid, then (rewarded: the reward handler
// once it has run) closed when it closes (see AdScreen); a second show, a failed display or a
// show while another full-screen advertisement is on screen gives failed-to-show instead. A view
// is visible from its creation (as on a phone: hide it to keep it off screen) and pays one
// impression whenever a loaded advertisement becomes visible in it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Ads/AdKinds.h"
#include "Platform/Ads/AdSimulation.h"
#include "Platform/Ads/AppStateNotifier.h"
#include "Platform/Ads/ConsentService.h"
#include "Platform/Common/Deliveries.h"
#include "Platform/Common/SdkEvent.h"

namespace Platform {

struct AdNetworkCore;

struct AdValue {
    std::int64_t ValueMicros = 0;
    std::string CurrencyCode;
};

struct InitializationStatus {
    bool Ready = false;
};

struct ViewSize {
    int Width = 320;  // points; 0 means the full screen width
    int Height = 50;

    static ViewSize Banner() { return {320, 50}; }
    static ViewSize MediumRectangle() { return {300, 250}; }
    // The anchored adaptive banner for a screen width in portrait.
    static ViewSize AnchoredAdaptive(int width);
    friend bool operator==(const ViewSize&, const ViewSize&) = default;
};

class AdView : public std::enable_shared_from_this<AdView> {
public:
    AdView(std::shared_ptr<AdNetworkCore> core, std::string adUnitId, ViewSize size,
           ViewPosition position);
    ~AdView();

    void Load();
    void Show();
    void Hide();
    // Off screen for good; no more events.
    void Destroy();
    bool IsVisible() const;
    bool IsLoaded() const;
    AdKind Kind() const { return _kind; }
    const std::string& AdUnitId() const { return _unit; }

    SdkEvent<> Loaded;
    SdkEvent<AdError> LoadFailed;
    SdkEvent<AdValue> Paid;

private:
    void Post(double latency, std::function<void(AdView&)> work);

    std::shared_ptr<AdNetworkCore> _core;
    const std::string _unit;
    const ViewSize _size;
    const ViewPosition _position;
    const AdKind _kind;
    const std::uint64_t _viewId;
    Engine::DeliveryChannel _channel;
    mutable std::mutex _mutex;
    bool _loading = false;
    bool _loaded = false;
    bool _visible = true;
    bool _destroyed = false;
};

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    FullScreenAd(std::shared_ptr<AdNetworkCore> core, AdKind kind, std::string adUnitId);

    AdKind Kind() const { return _kind; }
    const std::string& AdUnitId() const { return _unit; }
    bool CanShow() const;
    // Interstitial and app-open advertisements.
    void Show();
    // Rewarded advertisements: onReward is called on the worker once the advertisement has run.
    void Show(std::function<void(const Reward&)> onReward);

    SdkEvent<> Opened;
    SdkEvent<AdValue> Paid;
    SdkEvent<> Closed;
    SdkEvent<AdError> FailedToShow;

private:
    void Post(double latency, std::function<void(FullScreenAd&)> work);

    std::shared_ptr<AdNetworkCore> _core;
    const AdKind _kind;
    const std::string _unit;
    Engine::DeliveryChannel _channel;
    std::atomic<bool> _shown{false};
};

class AdNetworkSdk {
public:
    using LoadCallback =
        std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;

    explicit AdNetworkSdk(std::shared_ptr<Engine::DeliverySchedule> schedule = WorldDeliveries());
    ~AdNetworkSdk();  // events not yet delivered are dropped
    AdNetworkSdk(const AdNetworkSdk&) = delete;
    AdNetworkSdk& operator=(const AdNetworkSdk&) = delete;

    // onComplete is called on the worker when the SDK has started.
    void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    bool IsInitialized() const;
    // The request configuration's test devices (32 hexadecimal digits each; others are ignored).
    void SetTestDeviceIds(std::vector<std::string> ids);
    std::vector<std::string> TestDeviceIds() const;

    std::shared_ptr<AdView> CreateAdView(std::string adUnitId, ViewSize size,
                                         ViewPosition position);
    void LoadInterstitial(std::string adUnitId, LoadCallback onLoaded);
    void LoadRewarded(std::string adUnitId, LoadCallback onLoaded);
    void LoadAppOpen(std::string adUnitId, LoadCallback onLoaded);

    ConsentService& Consent() { return *_consent; }
    AppStateNotifier& AppState() { return *_appState; }
    AdSimulation& Simulation();

private:
    void Load(AdKind kind, std::string adUnitId, LoadCallback onLoaded);

    std::shared_ptr<AdNetworkCore> _core;
    std::unique_ptr<ConsentService> _consent;
    std::unique_ptr<AppStateNotifier> _appState;
};

}  // namespace Platform

/*
 * Reports paid impressions through two listeners that share one mechanism. Initialize of either
 * class raises a request count, and Attach turns outstanding requests into subscriptions on the
 * registered mediation SDK, at once or when one is registered later. A paid event is copied,
 * posted to the main-thread queue and then sent as an analytics event; the revenue listener also
 * passes it to the attribution SDK. Impressions of the ad network skip the listeners and enter
 * directly through ReportRevenue_Admob.
 */
#include "Ads/RevenueEventsManager.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "Ads/FirebaseAnalyticsManager.h"
#include "Analytics/AnalyticsSdks.h"
#include "Engine/Log/Debug.h"
#include "Engine/Loop/World.h"
#include "Platform/Analytics/ServiceAnalytics.h"
#include "Platform/Attribution/Attribution.h"

namespace Gulpa {

namespace {

using Handler = void (*)(const std::string&, const Platform::MediationAdInfo&);

// One listener on the mediation SDK's four revenue events: requested once, subscribed to
// whichever SDK is registered.
struct RevenueListener {
    Handler OnPaid = nullptr;
    int Requested = 0;  // each request subscribes once, as an event handler added twice would
    // Not owned, and kept to notice a change of SDK. Forget clears it before the SDK leaves, so
    // that a later SDK at the same address is not mistaken for the old one.
    Platform::MediationSdk* AttachedTo = nullptr;
    // How many of the requests are already subscribed on AttachedTo; it does not exceed Requested.
    int Attached = 0;

    // Can be called repeatedly, since it adds only what is outstanding. With one request and no
    // SDK it returns at once; when an SDK is registered it adds one handler to each of the four
    // events, and a further call adds nothing. A second request would add a second handler, and
    // each impression would then be reported twice.
    void Attach() {
        Platform::MediationSdk* sdk = Analytics::AnalyticsSdks::Mediation();
        if (!sdk || !Engine::World::Exists())
            return;
        if (AttachedTo != sdk) {
            AttachedTo = sdk;
            Attached = 0;
        }
        // Fetched here on the main thread and captured as a shared pointer, so that the handler
        // does not have to reach for the current world from the worker thread.
        auto queue = Engine::World::Current().SharedMainThread();
        Platform::MediationEvents& events = sdk->Events();
        for (; Attached < Requested; ++Attached) {
            // Arrives on the SDK's worker; reported on the main thread.
            auto handOver = [queue, paid = OnPaid](const std::string& unit,
                                                   const Platform::MediationAdInfo& info) {
                // The unit and the info are copied into the posted work, because the references
                // need not outlive the SDK's call.
                queue->Post([paid, unit, info] { paid(unit, info); });
            };
            events.Interstitial.RevenuePaid.Add(handOver);
            events.Rewarded.RevenuePaid.Add(handOver);
            events.Banner.RevenuePaid.Add(handOver);
            events.MRec.RevenuePaid.Add(handOver);
        }
    }
    // Requested is left as it is: that is how a later SDK gets the same subscriptions. The
    // handlers are not removed from the old SDK.
    void Forget() {
        AttachedTo = nullptr;
        Attached = 0;
    }
};

// Built on first use, so a request made early does not depend on the order in which static objects
// are initialised.
RevenueListener& Revenue() {
    static RevenueListener listener{&RevenueEventsManager::OnAdRevenuePaidEvent};
    return listener;
}

RevenueListener& Firebase() {
    static RevenueListener listener{&FirebaseAnalyticsManager::OnAdRevenuePaidEvent};
    return listener;
}

void SendAdImpression(std::string platform, std::string source, std::string unit,
                      std::string format, double value, std::string currency) {
    Platform::ServiceAnalytics* analytics = Analytics::AnalyticsSdks::Service();
    if (!analytics)
        return;
    analytics->LogEvent("ad_impression", {{"ad_platform", std::move(platform)},
                                          {"ad_source", std::move(source)},
                                          {"ad_unit_name", std::move(unit)},
                                          {"ad_format", std::move(format)},
                                          {"value", value},
                                          {"currency", std::move(currency)}});
}

void SendMediationImpression(const std::string& adUnitId,
                             const Platform::MediationAdInfo& impression) {
    SendAdImpression("AppLovin", impression.NetworkName, adUnitId, impression.Format,
                     impression.Revenue, "USD");
}

}  // namespace

void RevenueEventsManager::Initialize() {
    // Counted before attaching, because Attach subscribes up to this count; without an SDK the
    // count is what remembers the request.
    ++Revenue().Requested;
    Revenue().Attach();
}

void RevenueEventsManager::OnAdRevenuePaidEvent(const std::string& adUnitId,
                                                const Platform::MediationAdInfo& impression) {
    SendMediationImpression(adUnitId, impression);
    // Only this listener reports to the attribution SDK. The second one sends just the analytics
    // event, so the attributed revenue is not doubled when both are running.
    if (Platform::Attribution* attribution = Analytics::AnalyticsSdks::Attribution()) {
        Platform::AdRevenue revenue;
        revenue.Source = "applovin_max_sdk";
        revenue.Revenue = impression.Revenue;
        revenue.Currency = "USD";
        revenue.Network = impression.NetworkName;
        revenue.Unit = adUnitId;
        attribution->TrackAdRevenue(revenue);
    }
}

double RevenueEventsManager::AdmobRevenueValue(std::int64_t valueMicros) {
    // 1,500,000 micro-units give 1.5. A float holds whole numbers exactly up to 16,777,216, so
    // larger amounts may be rounded before the division: 16,777,217 becomes 16,777,216. Dividing
    // in double would give slightly different values.
    return static_cast<double>(static_cast<float>(valueMicros) / 1000000.f);
}

void RevenueEventsManager::ReportRevenue_Admob(const Platform::AdValue& value,
                                               const AdImpressionData& impression) {
    const double revenue = AdmobRevenueValue(value.ValueMicros);
    SendAdImpression("Admob", "Simple Admob", impression.AdUnit,
                     "Admob_" + ToString(impression.Format), revenue, value.CurrencyCode);
    if (Platform::Attribution* attribution = Analytics::AnalyticsSdks::Attribution()) {
        Platform::AdRevenue record;
        record.Source = "admob_sdk";
        record.Revenue = revenue;
        record.Currency = "USD";  // whatever currency the network reported
        attribution->TrackAdRevenue(record);
    }
}

// A listener without requests adds no handler here but notes the SDK, and its later Initialize
// then subscribes at once.
void RevenueEventsManager::MediationSdkRegistered() {
    Revenue().Attach();
    Firebase().Attach();
}

void RevenueEventsManager::MediationSdkLeaving() {
    Revenue().Forget();
    Firebase().Forget();
}

void RevenueEventsManager::Reset() {
    Revenue() = RevenueListener{&RevenueEventsManager::OnAdRevenuePaidEvent};
    Firebase() = RevenueListener{&FirebaseAnalyticsManager::OnAdRevenuePaidEvent};
}

// ---- the second listener ----------------------------------------------------------------------

void FirebaseAnalyticsManager::Initialize() {
    ++Firebase().Requested;
    Firebase().Attach();
    Engine::Debug::Log(" >>>>>>>>>>>>>>>> DONE ATTACHING EVENTS <<<<<<<<<<<<<<<<<<<");
}

void FirebaseAnalyticsManager::OnAdRevenuePaidEvent(const std::string& adUnitId,
                                                    const Platform::MediationAdInfo& impression) {
    SendMediationImpression(adUnitId, impression);
}

}  // namespace Gulpa

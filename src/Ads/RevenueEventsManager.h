#pragma once
// Ad revenue reporting. Every paid impression is sent as an "ad_impression" event to the
// analytics of the remote-configuration service and as ad revenue to the attribution SDK (both
// found in Analytics::AnalyticsSdks; a report to an absent one is dropped). Impressions of the
// mediation network come from its SDK's revenue events, those of the ad network from its adapter.
//
// Initialize asks for the mediation SDK's revenue events; the subscription is made as soon as a
// mediation SDK is registered (at once, or when the advertisements register theirs). The SDK's
// events arrive on its worker thread and are handed to the main thread before they are reported.
// Everything else: main thread.
#include <string>

#include "Ads/AdTypes.h"
#include "Platform/Ads/AdNetworkSdk.h"
#include "Platform/Ads/MediationSdk.h"

namespace Gulpa {

class RevenueEventsManager {
public:
    RevenueEventsManager() = delete;

    // Subscribes OnAdRevenuePaidEvent to the revenue events of interstitials, rewarded
    // advertisements, banners and medium rectangles of the mediation SDK (in that order).
    static void Initialize();
    static void OnAdRevenuePaidEvent(const std::string& adUnitId,
                                     const Platform::MediationAdInfo& impression);
    // A paid impression of the ad network: its value in micro-units with its currency code.
    static void ReportRevenue_Admob(const Platform::AdValue& value,
                                    const AdImpressionData& impression);

    // The revenue value of an ad-network impression: micro-units to single precision, divided by
    // a million in single precision, then widened.
    static double AdmobRevenueValue(std::int64_t valueMicros);

    // The advertisements call these when they register their mediation SDK in AnalyticsSdks and
    // before they take it out again: the requested subscriptions (of this class and of
    // FirebaseAnalyticsManager) are made on the registered SDK, or forgotten with it.
    static void MediationSdkRegistered();
    static void MediationSdkLeaving();

    // Forgets every request and subscription (tests).
    static void Reset();
};

}  // namespace Gulpa

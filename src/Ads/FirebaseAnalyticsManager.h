#pragma once
// The second listener on the mediation SDK's paid impressions: it sends only the "ad_impression"
// event to the analytics of the remote-configuration service. Started when the mediation SDK has
// initialised, so that each mediation impression then yields two "ad_impression" events (one from
// here, one from RevenueEventsManager). Main thread.
#include <string>

#include "Platform/Ads/MediationSdk.h"

namespace Gulpa {

class FirebaseAnalyticsManager {
public:
    FirebaseAnalyticsManager() = delete;

    // Subscribes OnAdRevenuePaidEvent to the mediation SDK's revenue events of interstitials,
    // rewarded advertisements, banners and medium rectangles.
    static void Initialize();
    static void OnAdRevenuePaidEvent(const std::string& adUnitId,
                                     const Platform::MediationAdInfo& impression);
};

}  // namespace Gulpa

#pragma once
// Where the analytics code finds the outside services it reports to: the stand-ins of the
// product-analytics SDK, the second analytics SDK, the remote-configuration service's analytics
// and the attribution SDK (owned by the persistent analytics object, see PersistentAnalytics.h),
// the ad-mediation SDK (owned by the advertisements), and how the ad-revenue reporters that live
// with the advertisements start. Every entry may be empty: a report to an absent SDK is dropped,
// a missing start-up hook is skipped. Main thread only.
#include <functional>

namespace Platform {
class CustomAnalytics;
class MediationSdk;
class ProductAnalytics;
class ServiceAnalytics;
class Attribution;
}  // namespace Platform

namespace Gulpa::Analytics {

class AnalyticsSdks {
public:
    AnalyticsSdks() = delete;

    static Platform::ProductAnalytics* Product();
    static Platform::CustomAnalytics* Custom();
    static Platform::ServiceAnalytics* Service();
    static Platform::Attribution* Attribution();
    static Platform::MediationSdk* Mediation();

    // The owner registers its objects and takes them out again (nullptr) before they go.
    static void SetProduct(Platform::ProductAnalytics* sdk);
    static void SetCustom(Platform::CustomAnalytics* sdk);
    static void SetService(Platform::ServiceAnalytics* sdk);
    static void SetAttribution(Platform::Attribution* sdk);
    static void SetMediation(Platform::MediationSdk* sdk);

    // Whether the registered product-analytics SDK already follows the registered mediation SDK's
    // paid impressions (so that a second start does not report every impression twice).
    // Forgotten whenever either of the two is registered again.
    static bool ProductFollowsImpressions();
    static void SetProductFollowsImpressions(bool follows);

    // Started when the analytics component is created: the reporter that sends every paid
    // impression to the service analytics and the attribution SDK.
    static void SetRevenueEventsInitialize(std::function<void()> initialize);
    // Started when the mediation SDK has initialised: the second listener on its paid impressions.
    static void SetFirebaseAnalyticsInitialize(std::function<void()> initialize);
    static void RunRevenueEventsInitialize();
    static void RunFirebaseAnalyticsInitialize();

    // Returns when everything reported so far is in the event logs (or given up on, for a log
    // that cannot be written). Call it on quitting, after the quit notifications have run.
    static void Flush();

    // Every entry back to empty (tests).
    static void Reset();
};

}  // namespace Gulpa::Analytics

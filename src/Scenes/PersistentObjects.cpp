/*
 * Keeps each build to once per world by asking for the live instance itself, so there is no flag
 * to reset.
 */
#include "Scenes/PersistentObjects.h"

#include "Ads/AdsManager.h"
#include "Ads/PersistentAds.h"
#include "Analytics/AnalyticsSdks.h"
#include "Analytics/PersistentAnalytics.h"

namespace Gulpa::Scenes {

PersistentAnalyticsRefs BuildPersistentAnalytics() {
    // The analytics object registers its SDKs while it lives.
    if (Analytics::AnalyticsSdks::Product())
        return {};
    // Past the guard, so a scene reload does not register the reporters again.
    Ads::RegisterRevenueReporters();
    const Analytics::PersistentAnalytics made = Analytics::CreatePersistentAnalytics();
    return {made.Manager, made.Startup};
}

AdsManager* BuildPersistentAds() {
    if (AdsManager::Instance())
        return nullptr;
    return Ads::CreatePersistentAds();
}

}  // namespace Gulpa::Scenes

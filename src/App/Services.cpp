#include "App/Services.h"

#include "Ads/PersistentAds.h"
#include "Analytics/PersistentAnalytics.h"
#include "Engine/Loop/World.h"

namespace Gulpa::App {

void StartServices() {
    Ads::RegisterRevenueReporters();
    Analytics::CreatePersistentAnalytics();
    Ads::CreatePersistentAds();
}

void StopServices() {
    Engine::World::Current().Quit();
    Analytics::FlushAnalytics();
}

}  // namespace Gulpa::App

#pragma once
// The persistent analytics objects, built once at start-up (in the loading scene, before the
// first frame):
//
//   "AnalyticsManager"  AnalyticsSdkHost (owns the stand-ins of the product-analytics SDK, the
//                       second analytics SDK, the remote-configuration service's analytics and the
//                       attribution SDK, and registers them in AnalyticsSdks while it lives), then
//                       AnalyticsManager (starts the sinks when created, listens to the hub)
//   "CorvokitInit"      CorvokitInit (starts the sinks again once the mediation SDK is up)
//
// Both survive scene loads. Their event logs are written by writer threads; Flush() waits until
// everything reported is on disk, and destroying the objects (with the world) writes the rest.
//
// Wiring, in the program's start-up (main thread, a world running, data folder set):
//   Gulpa::Ads::RegisterRevenueReporters();          // the two revenue hooks (or pass them in
//                                                    // PersistentAnalyticsOptions)
//   Gulpa::Analytics::CreatePersistentAnalytics();
//   Gulpa::Ads::CreatePersistentAds();               // registers its mediation SDK in
//                                                    // AnalyticsSdks (either order works)
//   ... run ...
//   world.Quit();                                    // reports the session end
//   Gulpa::Analytics::FlushAnalytics();              // every event log complete on disk
#include <functional>
#include <memory>

#include "Analytics/AnalyticsManager.h"
#include "Analytics/AnalyticsSdks.h"
#include "Analytics/ByteBrewAnalyticsManager.h"
#include "Analytics/CorvokitInit.h"
#include "Analytics/GAManager.h"
#include "Engine/Core/Component.h"

namespace Platform {
class MediationSdk;
}

namespace Gulpa::Analytics {

// The spellings Gulpa::Analytics::AnalyticsManager etc. name the same classes.
using Gulpa::AnalyticsManager;
using Gulpa::ByteBrewAnalyticsManager;
using Gulpa::CorvokitInit;
using Gulpa::GAManager;

// Owns the analytics SDK stand-ins and registers them in AnalyticsSdks until it is destroyed.
class AnalyticsSdkHost : public Engine::Component {
public:
    // Creates the four stand-ins on the world's delivery schedule.
    explicit AnalyticsSdkHost(bool recordEvents = false);
    ~AnalyticsSdkHost() override;

    Platform::ProductAnalytics& Product() { return *_product; }
    Platform::CustomAnalytics& Custom() { return *_custom; }
    Platform::ServiceAnalytics& Service() { return *_service; }
    Platform::Attribution& Attribution() { return *_attribution; }

private:
    std::unique_ptr<Platform::ProductAnalytics> _product;
    std::unique_ptr<Platform::CustomAnalytics> _custom;
    std::unique_ptr<Platform::ServiceAnalytics> _service;
    std::unique_ptr<Platform::Attribution> _attribution;
};

struct PersistentAnalyticsOptions {
    // The advertisements' mediation SDK, when it exists already.
    Platform::MediationSdk* Mediation = nullptr;
    // How the ad-revenue reporters start (left empty: not started).
    std::function<void()> RevenueEventsInitialize;
    std::function<void()> FirebaseAnalyticsInitialize;
    // Keeps every event in the stand-ins' in-memory recorders as well, from the first (tests).
    bool RecordEvents = false;
};

struct PersistentAnalytics {
    Engine::GameObject* AnalyticsObject = nullptr;
    Engine::GameObject* StartupObject = nullptr;
    AnalyticsSdkHost* Sdks = nullptr;
    AnalyticsManager* Manager = nullptr;
    CorvokitInit* Startup = nullptr;
};

// Builds both objects in the present world (main thread). Call it once per run.
PersistentAnalytics CreatePersistentAnalytics(PersistentAnalyticsOptions options = {});

// Everything reported so far written to the event logs.
void FlushAnalytics();

}  // namespace Gulpa::Analytics

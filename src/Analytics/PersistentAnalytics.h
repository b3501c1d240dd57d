#pragma once
// The persistent analytics objects, built once per run by the loading scene's build (see
// Scenes/PersistentObjects):
//
//   "AnalyticsManager"  AnalyticsSdkHost (owns the stand-ins of the product-analytics SDK, the
//                       second analytics SDK, the remote-configuration service's analytics and the
//                       attribution SDK, and registers them in AnalyticsSdks while it lives), then
//                       AnalyticsManager (starts the sinks when created, listens to the hub)
//   "CorvokitInit"      CorvokitInit (starts the sinks again once the mediation SDK is up)
//
// Both survive scene loads: the manager from its creation, CorvokitInit from its first frame (so
// it must be built inside a scene that lasts at least one frame, as the loading scene does; built
// before the first scene, that scene's load would destroy it). Their event logs are written by
// writer threads; Flush() waits until everything reported is on disk, and destroying the objects
// (with the world) writes the rest.
//
// For the product-analytics SDK to follow the mediation SDK's paid impressions from its first
// start, the mediation SDK must be registered before the manager awakes: inside the loading
// scene's build, the advertisements (built in the same build) register theirs at once.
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

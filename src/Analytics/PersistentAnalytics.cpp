#include "Analytics/PersistentAnalytics.h"

#include <utility>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Template.h"
#include "Platform/Analytics/CustomAnalytics.h"
#include "Platform/Analytics/ProductAnalytics.h"
#include "Platform/Analytics/ServiceAnalytics.h"
#include "Platform/Attribution/Attribution.h"

namespace Gulpa::Analytics {

AnalyticsSdkHost::AnalyticsSdkHost(bool recordEvents)
    : _product(std::make_unique<Platform::ProductAnalytics>()),
      _custom(std::make_unique<Platform::CustomAnalytics>()),
      _service(std::make_unique<Platform::ServiceAnalytics>()),
      _attribution(std::make_unique<Platform::Attribution>()) {
    // Recording is switched on before registration, so that an event reported through the registry
    // cannot arrive ahead of the recorders.
    if (recordEvents) {
        _product->Log().SetRecording(true);
        _custom->Log().SetRecording(true);
        _service->Log().SetRecording(true);
        _attribution->Log().SetRecording(true);
    }
    AnalyticsSdks::SetProduct(_product.get());
    AnalyticsSdks::SetCustom(_custom.get());
    AnalyticsSdks::SetService(_service.get());
    AnalyticsSdks::SetAttribution(_attribution.get());
}

AnalyticsSdkHost::~AnalyticsSdkHost() {
    // Take out only what is still ours (a later host may have registered its own).
    if (AnalyticsSdks::Product() == _product.get())
        AnalyticsSdks::SetProduct(nullptr);
    if (AnalyticsSdks::Custom() == _custom.get())
        AnalyticsSdks::SetCustom(nullptr);
    if (AnalyticsSdks::Service() == _service.get())
        AnalyticsSdks::SetService(nullptr);
    if (AnalyticsSdks::Attribution() == _attribution.get())
        AnalyticsSdks::SetAttribution(nullptr);
}

PersistentAnalytics CreatePersistentAnalytics(PersistentAnalyticsOptions options) {
    // An option left empty does not clear its registry entry: whatever was set earlier stays.
    if (options.Mediation)
        AnalyticsSdks::SetMediation(options.Mediation);
    if (options.RevenueEventsInitialize)
        AnalyticsSdks::SetRevenueEventsInitialize(std::move(options.RevenueEventsInitialize));
    if (options.FirebaseAnalyticsInitialize)
        AnalyticsSdks::SetFirebaseAnalyticsInitialize(
            std::move(options.FirebaseAnalyticsInitialize));

    // The build functions below fill this local through a captured reference, so they must have
    // run by the time it is returned.
    PersistentAnalytics made;
    // Built as templates, so that the host exists before the manager's Awake starts the sinks.
    made.AnalyticsObject = Engine::Instantiate(Engine::Template{
        "AnalyticsManager", [&made, record = options.RecordEvents](Engine::GameObject& root) {
            made.Sdks = root.AddComponent<AnalyticsSdkHost>(record);
            made.Manager = root.AddComponent<AnalyticsManager>();
        }});
    made.StartupObject =
        Engine::Instantiate(Engine::Template{"CorvokitInit", [&made](Engine::GameObject& root) {
                                                 made.Startup = root.AddComponent<CorvokitInit>();
                                             }});
    return made;
}

void FlushAnalytics() {
    AnalyticsSdks::Flush();
}

}  // namespace Gulpa::Analytics

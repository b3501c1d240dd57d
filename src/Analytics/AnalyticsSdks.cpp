/*
 * Holds one process-wide record of the SDK objects that analytics reports go to, plus two start-up
 * callbacks. Owners fill it through the setters, and the event senders ask for a pointer again at
 * each report, so a changed registration counts from the next report on. The record also carries
 * the flag that keeps GAManager from attaching the product SDK to the mediation SDK twice. There
 * is no locking.
 */
#include "Analytics/AnalyticsSdks.h"

#include <utility>

#include "Platform/Analytics/CustomAnalytics.h"
#include "Platform/Analytics/ProductAnalytics.h"
#include "Platform/Analytics/ServiceAnalytics.h"
#include "Platform/Attribution/Attribution.h"

namespace Gulpa::Analytics {

namespace {

// The pointers are borrowed: nothing here deletes them, so the registering side must keep each
// object alive until it has set the entry back to nullptr.
struct Registry {
    Platform::ProductAnalytics* Product = nullptr;
    Platform::CustomAnalytics* Custom = nullptr;
    Platform::ServiceAnalytics* Service = nullptr;
    Platform::Attribution* Attribution = nullptr;
    Platform::MediationSdk* Mediation = nullptr;
    bool ProductFollowsImpressions = false;
    std::function<void()> RevenueEventsInitialize;
    std::function<void()> FirebaseAnalyticsInitialize;
};

// The record is built on the first call, so a setter works however early it runs. Callers get a
// reference and change the shared record itself.
Registry& State() {
    static Registry registry;
    return registry;
}

}  // namespace

Platform::ProductAnalytics* AnalyticsSdks::Product() {
    return State().Product;
}
Platform::CustomAnalytics* AnalyticsSdks::Custom() {
    return State().Custom;
}
Platform::ServiceAnalytics* AnalyticsSdks::Service() {
    return State().Service;
}
Platform::Attribution* AnalyticsSdks::Attribution() {
    return State().Attribution;
}
Platform::MediationSdk* AnalyticsSdks::Mediation() {
    return State().Mediation;
}

void AnalyticsSdks::SetProduct(Platform::ProductAnalytics* sdk) {
    State().Product = sdk;
    // The flag describes one particular pair of objects, so it is cleared even when the same
    // pointer is set again. The next start of GAManager then subscribes anew.
    State().ProductFollowsImpressions = false;
}
void AnalyticsSdks::SetCustom(Platform::CustomAnalytics* sdk) {
    State().Custom = sdk;
}
void AnalyticsSdks::SetService(Platform::ServiceAnalytics* sdk) {
    State().Service = sdk;
}
void AnalyticsSdks::SetAttribution(Platform::Attribution* sdk) {
    State().Attribution = sdk;
}
void AnalyticsSdks::SetMediation(Platform::MediationSdk* sdk) {
    State().Mediation = sdk;
    State().ProductFollowsImpressions = false;
}

bool AnalyticsSdks::ProductFollowsImpressions() {
    return State().ProductFollowsImpressions;
}
void AnalyticsSdks::SetProductFollowsImpressions(bool follows) {
    State().ProductFollowsImpressions = follows;
}

void AnalyticsSdks::SetRevenueEventsInitialize(std::function<void()> initialize) {
    State().RevenueEventsInitialize = std::move(initialize);
}
void AnalyticsSdks::SetFirebaseAnalyticsInitialize(std::function<void()> initialize) {
    State().FirebaseAnalyticsInitialize = std::move(initialize);
}
void AnalyticsSdks::RunRevenueEventsInitialize() {
    // Calling an empty std::function throws std::bad_function_call, hence the test.
    if (State().RevenueEventsInitialize)
        State().RevenueEventsInitialize();
}
void AnalyticsSdks::RunFirebaseAnalyticsInitialize() {
    if (State().FirebaseAnalyticsInitialize)
        State().FirebaseAnalyticsInitialize();
}

void AnalyticsSdks::Flush() {
    Registry& r = State();
    // The logs are flushed one after another, so the waits add up. The mediation SDK has no part
    // in this.
    if (r.Product)
        r.Product->Log().Flush();
    if (r.Custom)
        r.Custom->Log().Flush();
    if (r.Service)
        r.Service->Log().Flush();
    if (r.Attribution)
        r.Attribution->Log().Flush();
}

void AnalyticsSdks::Reset() {
    // Assigning a fresh record drops the callbacks and the flag along with the pointers. The SDK
    // objects themselves are neither flushed nor destroyed.
    State() = Registry{};
}

}  // namespace Gulpa::Analytics

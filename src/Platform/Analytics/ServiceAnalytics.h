#pragma once
// Stand-in of the analytics (and crash-reporting switch) of the remote-configuration service.
// Every call is appended to the event log "service-analytics.jsonl" (see EventLog): LogEvent ->
// call "event", the event name as name, the typed parameters in order; SetUncaughtErrorsFatal ->
// call "crash_reporting", name "uncaught_errors_fatal", one bool field "value". Main thread (any
// thread is safe).
#include <memory>
#include <string_view>
#include <vector>

#include "Platform/Analytics/EventLog.h"
#include "Platform/Common/Deliveries.h"

namespace Platform {

class ServiceAnalytics {
public:
    explicit ServiceAnalytics(
        std::shared_ptr<Engine::DeliverySchedule> schedule = WorldDeliveries());

    void LogEvent(std::string_view name, std::vector<EventField> parameters = {});
    void SetUncaughtErrorsFatal(bool fatal);

    EventLog& Log() { return _log; }

private:
    EventLog _log;
};

}  // namespace Platform

/*
 * Passes service events and the crash-reporting switch on to its own log; the switch is only
 * recorded here and changes no error handling itself.
 */
#include "Platform/Analytics/ServiceAnalytics.h"

namespace Platform {

ServiceAnalytics::ServiceAnalytics(std::shared_ptr<Engine::DeliverySchedule> schedule)
    : _log("service-analytics.jsonl", std::move(schedule)) {}

void ServiceAnalytics::LogEvent(std::string_view name, std::vector<EventField> parameters) {
    _log.Append("event", std::string(name), std::move(parameters));
}

void ServiceAnalytics::SetUncaughtErrorsFatal(bool fatal) {
    _log.Append("crash_reporting", "uncaught_errors_fatal", {{"value", fatal}});
}

}  // namespace Platform

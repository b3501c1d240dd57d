/*
 * Turns each call into one event of the object's own log, with the kind of call as a fixed word
 * and its subject as the event name. Initialize only appends an event too, so the other calls do
 * not depend on it.
 */
#include "Platform/Analytics/CustomAnalytics.h"

namespace Platform {

CustomAnalytics::CustomAnalytics(std::shared_ptr<Engine::DeliverySchedule> schedule)
    : _log("custom-analytics.jsonl", std::move(schedule)) {}

void CustomAnalytics::Initialize() {
    _log.Append("initialize", "");
}

void CustomAnalytics::CustomEvent(std::string_view name) {
    _log.Append("custom", std::string(name));
}

void CustomAnalytics::CustomEvent(std::string_view name, const Parameters& parameters) {
    std::vector<EventField> fields;
    fields.reserve(parameters.size());
    // Order and repeated keys are kept, since the parameters are a list and not a map.
    for (const auto& [key, value] : parameters)
        fields.push_back({key, value});
    _log.Append("custom", std::string(name), std::move(fields));
}

void CustomAnalytics::SetUserAttribute(std::string_view key, std::int64_t value) {
    _log.Append("user_attribute", std::string(key), {{"value", value}});
}

void CustomAnalytics::SetUserAttribute(std::string_view key, std::string_view value) {
    _log.Append("user_attribute", std::string(key), {{"value", std::string(value)}});
}

}  // namespace Platform

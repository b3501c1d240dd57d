#pragma once
// Stand-in of the second analytics SDK: custom events with string parameters, and custom user
// attributes. Every call is appended to the event log "custom-analytics.jsonl" (see EventLog):
// Initialize -> call "initialize"; CustomEvent -> call "custom", the event name as name, its
// parameters as string fields in order; SetUserAttribute -> call "user_attribute", the key as
// name, one field "value" (int or string). Main thread (any thread is safe).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Analytics/EventLog.h"
#include "Platform/Common/Deliveries.h"

namespace Platform {

class CustomAnalytics {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    explicit CustomAnalytics(
        std::shared_ptr<Engine::DeliverySchedule> schedule = WorldDeliveries());

    void Initialize();
    void CustomEvent(std::string_view name);
    void CustomEvent(std::string_view name, const Parameters& parameters);
    void SetUserAttribute(std::string_view key, std::int64_t value);
    void SetUserAttribute(std::string_view key, std::string_view value);

    EventLog& Log() { return _log; }

private:
    EventLog _log;
};

}  // namespace Platform

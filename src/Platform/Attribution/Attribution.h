#pragma once
// Stand-in of the attribution SDK. Every call is appended to the event log "attribution.jsonl"
// (see EventLog): Initialize -> call "initialize"; TrackAdRevenue -> call "ad_revenue", the source
// as name, fields "revenue" (double), "currency" (string), then "network" and "unit" (strings)
// when they are set. Main thread (any thread is safe).
#include <memory>
#include <optional>
#include <string>

#include "Platform/Analytics/EventLog.h"
#include "Platform/Common/Deliveries.h"

namespace Platform {

struct AdRevenue {
    std::string Source;
    double Revenue = 0.0;
    std::string Currency;
    std::optional<std::string> Network;
    std::optional<std::string> Unit;
};

class Attribution {
public:
    explicit Attribution(std::shared_ptr<Engine::DeliverySchedule> schedule = WorldDeliveries());

    void Initialize();
    void TrackAdRevenue(const AdRevenue& revenue);

    EventLog& Log() { return _log; }

private:
    EventLog _log;
};

}  // namespace Platform

/*
 * Records the start call and ad revenue as events of a log owned by the object.
 */
#include "Platform/Attribution/Attribution.h"

namespace Platform {

Attribution::Attribution(std::shared_ptr<Engine::DeliverySchedule> schedule)
    : _log("attribution.jsonl", std::move(schedule)) {}

void Attribution::Initialize() {
    _log.Append("initialize", "");
}

void Attribution::TrackAdRevenue(const AdRevenue& revenue) {
    std::vector<EventField> fields{{"revenue", revenue.Revenue}, {"currency", revenue.Currency}};
    // An unset value adds no field at all, while a set but empty one still adds its field.
    if (revenue.Network)
        fields.push_back({"network", *revenue.Network});
    if (revenue.Unit)
        fields.push_back({"unit", *revenue.Unit});
    _log.Append("ad_revenue", revenue.Source, std::move(fields));
}

}  // namespace Platform

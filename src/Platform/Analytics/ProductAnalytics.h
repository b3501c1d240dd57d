#pragma once
// Stand-in of the product-analytics SDK: design events (a colon-separated identifier with optional
// integer fields) and ad events. Every call is appended to the event log
// "product-analytics.jsonl" (see EventLog). Calls are made on the main thread; the impression
// subscription logs from the mediation SDK's worker thread.
//
// Calls as logged:  Initialize -> call "initialize";  DesignEvent -> call "design", the identifier
// as name, the integer fields in order, option "merge_fields" (bool) when fields are given;
// AdEvent -> call "ad", the action as name, fields "ad_type", "ad_sdk", "placement" (strings);
// an impression of the mediation SDK -> call "impression", name "mediation", fields "network",
// "format", "placement" (strings), "revenue" (double).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Analytics/EventLog.h"
#include "Platform/Common/Deliveries.h"

namespace Platform {

class MediationSdk;

enum class AdAction { Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class AdType { Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };
std::string_view AdActionName(AdAction action);  // "clicked", "show", ...
std::string_view AdTypeName(AdType type);        // "video", "rewarded_video", ...

class ProductAnalytics {
public:
    using IntFields = std::vector<std::pair<std::string, std::int64_t>>;

    explicit ProductAnalytics(
        std::shared_ptr<Engine::DeliverySchedule> schedule = WorldDeliveries());

    void Initialize();
    void DesignEvent(std::string_view eventId);
    void DesignEvent(std::string_view eventId, const IntFields& fields, bool mergeFields);
    void AdEvent(AdAction action, AdType type, std::string_view sdkName,
                 std::string_view placement);
    // Logs every paid impression the mediation SDK reports (banner, medium rectangle,
    // interstitial, rewarded). Stops when this object is destroyed.
    void SubscribeToImpressions(MediationSdk& sdk);
    // The A/B-testing group of this user (setting "Platform.ProductAnalytics.AbTestId").
    std::string AbTestId() const { return _abTestId; }

    EventLog& Log() { return *_log; }

private:
    std::shared_ptr<EventLog> _log;
    std::string _abTestId;
};

}  // namespace Platform

/*
 * Turns analytics calls into events of one EventLog, with enum values written as fixed words. The
 * log is held by shared_ptr so that the impression handlers can watch it weakly and stop logging
 * once it is gone. Initialize only appends an event, so the other calls do not depend on it.
 */
#include "Platform/Analytics/ProductAnalytics.h"

#include "Engine/Resources/Settings.h"
#include "Platform/Ads/MediationSdk.h"

namespace Platform {

std::string_view AdActionName(AdAction action) {
    switch (action) {
        case AdAction::Clicked:
            return "clicked";
        case AdAction::Show:
            return "show";
        case AdAction::FailedShow:
            return "failed_show";
        case AdAction::RewardReceived:
            return "reward_received";
        case AdAction::Request:
            return "request";
        case AdAction::Loaded:
            return "loaded";
    }
    // Reached only by a value outside the enumerators, such as a cast integer, which is then
    // logged as "show".
    return "show";
}

std::string_view AdTypeName(AdType type) {
    switch (type) {
        case AdType::Video:
            return "video";
        case AdType::RewardedVideo:
            return "rewarded_video";
        case AdType::Playable:
            return "playable";
        case AdType::Interstitial:
            return "interstitial";
        case AdType::OfferWall:
            return "offer_wall";
        case AdType::Banner:
            return "banner";
    }
    return "video";
}

ProductAnalytics::ProductAnalytics(std::shared_ptr<Engine::DeliverySchedule> schedule)
    : _log(std::make_shared<EventLog>("product-analytics.jsonl", std::move(schedule))),
      _abTestId(Engine::Settings::GetString("Platform.ProductAnalytics.AbTestId", "")) {}

void ProductAnalytics::Initialize() {
    _log->Append("initialize", "");
}

void ProductAnalytics::DesignEvent(std::string_view eventId) {
    _log->Append("design", std::string(eventId));
}

// Order and repeated names are kept, and the "merge_fields" option is written even when the list
// is empty.
void ProductAnalytics::DesignEvent(std::string_view eventId, const IntFields& fields,
                                   bool mergeFields) {
    std::vector<EventField> typed;
    typed.reserve(fields.size());
    for (const auto& [name, value] : fields)
        typed.push_back({name, value});
    _log->Append("design", std::string(eventId), std::move(typed), {{"merge_fields", mergeFields}});
}

void ProductAnalytics::AdEvent(AdAction action, AdType type, std::string_view sdkName,
                               std::string_view placement) {
    _log->Append("ad", std::string(AdActionName(action)),
                 {{"ad_type", std::string(AdTypeName(type))},
                  {"ad_sdk", std::string(sdkName)},
                  {"placement", std::string(placement)}});
}

void ProductAnalytics::SubscribeToImpressions(MediationSdk& sdk) {
    // The handler holds a weak reference, so a subscription does not keep the log alive. Once
    // lock() succeeds, the log lives until Append returns, even if this object is destroyed on
    // another thread meanwhile.
    auto log = [weak = std::weak_ptr<EventLog>(_log)](const std::string&,
                                                      const MediationAdInfo& info) {
        if (auto l = weak.lock())
            l->Append("impression", "mediation",
                      {{"network", info.NetworkName},
                       {"format", info.Format},
                       {"placement", info.Placement},
                       {"revenue", info.Revenue}});
    };
    MediationEvents& events = sdk.Events();
    // Each event gets its own copy of the handler. None is removed on destruction, since a handler
    // whose log is gone does nothing.
    events.Banner.RevenuePaid.Add(log);
    events.MRec.RevenuePaid.Add(log);
    events.Interstitial.RevenuePaid.Add(log);
    events.Rewarded.RevenuePaid.Add(log);
}

}  // namespace Platform

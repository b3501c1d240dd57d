#pragma once
// The product-analytics sink: turns each report of the analytics facade into one call of the
// product-analytics SDK (design events named by colon-separated identifiers, some with integer
// custom fields sent with field merging off; ad events). No state of its own: the SDK is the one
// registered in AnalyticsSdks, and a report made while none is registered is dropped. Main thread.
#include <string>
#include <string_view>

#include "Kit/Types/SharedTypes.h"
#include "Platform/Analytics/ProductAnalytics.h"

namespace Gulpa {

class GAManager {
public:
    GAManager() = delete;

    // The ad SDK name of every ad event, whichever network served the advertisement.
    static constexpr std::string_view AdSdkName = "MAX";

    // Starts the SDK, then subscribes it to the mediation SDK's paid impressions (when a mediation
    // SDK is registered and the SDK does not follow them yet). Runs twice in a run, and both
    // calls reach the SDK; the impressions are followed once. On a platform that
    // asks the user for tracking authorisation first, the answer's callbacks do this instead; the
    // engine's platforms never ask.
    static void Initialize();
    // The user's answer to the tracking-authorisation request: each one starts the SDK alike.
    static void GameAnalyticsATTListenerNotDetermined();
    static void GameAnalyticsATTListenerRestricted();
    static void GameAnalyticsATTListenerDenied();
    static void GameAnalyticsATTListenerAuthorized();
    // The SDK's A/B-testing group of this user ("" without an SDK).
    static std::string GetUserGroupName();

    // Design events with a fixed identifier.
    static void LogFirstSessionEvent();
    static void LogSessionStartEvent(std::string_view v);
    static void LogSessionEndEvent(std::string_view v);
    static void LogTutorialVideoWatched(std::string_view v);
    static void LogTutorialDrag(std::string_view v);
    static void LogTutorialCompleted(std::string_view v);
    static void LogTutorialBossSpawned(std::string_view v);
    static void LogTutorialBossKilled(std::string_view v);
    static void LogUiShownEvent(std::string_view uiName);
    static void LogUiHiddenEvent(std::string_view uiName);

    // Design events with integer fields.
    static void LogLevelStartEvent(int level);
    // The attempts are not sent.
    static void LogLevelCompleteEvent(int lv, int revived, int attempts);
    static void LogLevelFailEvent(int lv, int revived, int progress);
    static void LogBossSpawned(int level);
    static void LogBossKilled(int level);
    static void LogBoostTimeUsed(int lv, int attmepts);
    static void LogBoostSizeUsed(int lv, int attmepts);
    static void LogBoostPowerUsed(int lv, int attmepts);
    static void LogBoostMagnetUsed(int lv, int attmepts);
    static void LogBoostSpeedUsed(int lv, int attmepts);
    static void LogBoostTempTimeUsed(int lv, int attmepts);

    // Advertisement design events: the identifier followed by the network's name.
    static void LogInterstitialTriedEvent(AdNetwork adNetwork);
    static void LogInterstitialSuccessEvent(AdNetwork adNetwork);
    static void LogInterstitialFailedEvent(AdNetwork adNetwork);
    static void LogInterstitialDisplayFailedEvent(AdNetwork adNetwork);
    static void LogRewardedVideoTriedEvent(AdNetwork adNetwork);
    static void LogRewardedVideoSuccessEvent(AdNetwork adNetwork);
    static void LogRewardedVideoFailedEvent(AdNetwork adNetwork);
    static void LogRewardedVideoDisplayFailedEvent(AdNetwork adNetwork);
    static void LogMRecTriedEvent(AdNetwork adNetwork);
    static void LogBannerTriedEvent(AdNetwork adNetwork);
    static void LogMrecLoadSuccessEvent(AdNetwork adNetwork);
    static void LogMrecLoadFailedEvent(AdNetwork adNetwork);
    // "ads_mrec_shown:<placement>: <network>" (a space after the second colon).
    static void LogMRecShownEvent(std::string_view placement, AdNetwork adNetwork);
    static void LogMRecHideEvent(std::string_view placement);
    static void LogBannerLoadSuccessEvent(AdNetwork adNetwork);
    static void LogBannerLoadFailedEvent(AdNetwork adNetwork);
    static void LogBannerShownEvent(AdNetwork adNetwork);

    // Shown events: a design event, then an ad event.
    static void LogRewardedVideoEvent(std::string_view placement, AdNetwork adNetwork);
    static void LogInterstitialShownEvent(std::string_view placement, AdNetwork adNetwork);
    static void LogGARewardedVideoEvent(Platform::AdAction action, std::string_view placement);
    static void LogGAInterstitialVideoEvent(Platform::AdAction action, std::string_view placement);

private:
    static void InitializeSdk();
};

}  // namespace Gulpa

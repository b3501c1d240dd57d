/*
 * Builds the product-analytics events: design events, whose id is a colon-separated path with
 * optional integer fields, and ad events for shown interstitial and rewarded advertisements. The
 * public methods choose the id and the fields, and small helpers look up the registered SDK and
 * drop the report when there is none. Starting the sink also attaches it to the mediation SDK's
 * paid impressions, guarded by a flag in AnalyticsSdks so that repeated starts attach once per
 * registered pair. Apart from that flag nothing is remembered between calls.
 */
#include "Analytics/GAManager.h"

#include "Analytics/AnalyticsSdks.h"

namespace Gulpa {

namespace {

using Fields = Platform::ProductAnalytics::IntFields;

void Design(std::string_view eventId) {
    if (Platform::ProductAnalytics* sdk = Analytics::AnalyticsSdks::Product())
        sdk->DesignEvent(eventId);
}

// Custom fields are always sent with field merging off.
void Design(std::string_view eventId, const Fields& fields) {
    if (Platform::ProductAnalytics* sdk = Analytics::AnalyticsSdks::Product())
        sdk->DesignEvent(eventId, fields, false);
}

// Every ad event names the same ad SDK, AdSdkName; the network that served the advertisement is
// not part of it.
void Ad(Platform::AdAction action, Platform::AdType type, std::string_view placement) {
    if (Platform::ProductAnalytics* sdk = Analytics::AnalyticsSdks::Product())
        sdk->AdEvent(action, type, GAManager::AdSdkName, placement);
}

// The prefix must bring its own trailing colon, since none is inserted between it and the
// network's name.
std::string WithNetwork(std::string_view prefix, AdNetwork adNetwork) {
    std::string id(prefix);
    id += ToString(adNetwork);
    return id;
}

// Shared by the boosters, so their events carry the same two fields. With lv 3 and attmepts 2 the
// fields are level 3 and attmepts 2; the key is sent exactly as spelled here.
void LevelAttempts(std::string_view eventId, int lv, int attmepts) {
    Design(eventId, {{"level", lv}, {"attmepts", attmepts}});
}

}  // namespace

void GAManager::InitializeSdk() {
    Platform::ProductAnalytics* sdk = Analytics::AnalyticsSdks::Product();
    if (!sdk)
        return;
    // Runs on every start, also on repeated ones; the flag below guards just the subscription.
    sdk->Initialize();
    Platform::MediationSdk* mediation = Analytics::AnalyticsSdks::Mediation();
    // Without a mediation SDK the flag stays false, so a later start, such as the one CorvokitInit
    // makes once mediation has initialised, can still attach. When both SDKs are present at the
    // first start, the later one skips this block.
    if (mediation && !Analytics::AnalyticsSdks::ProductFollowsImpressions()) {
        sdk->SubscribeToImpressions(*mediation);
        Analytics::AnalyticsSdks::SetProductFollowsImpressions(true);
    }
}

void GAManager::Initialize() {
    InitializeSdk();
}

// All four outcomes of the listener start the sink in the same way: the answer is neither passed
// on nor stored.
void GAManager::GameAnalyticsATTListenerNotDetermined() {
    InitializeSdk();
}
void GAManager::GameAnalyticsATTListenerRestricted() {
    InitializeSdk();
}
void GAManager::GameAnalyticsATTListenerDenied() {
    InitializeSdk();
}
void GAManager::GameAnalyticsATTListenerAuthorized() {
    InitializeSdk();
}

// Without a registered SDK the group is an empty string, so callers get a usable value in either
// case.
std::string GAManager::GetUserGroupName() {
    const Platform::ProductAnalytics* sdk = Analytics::AnalyticsSdks::Product();
    return sdk ? sdk->AbTestId() : std::string();
}

void GAManager::LogFirstSessionEvent() {
    Design("first_session");
}
// For the session and tutorial events the caller supplies the complete event id, which is passed
// on unchanged.
void GAManager::LogSessionStartEvent(std::string_view v) {
    Design(v);
}
void GAManager::LogSessionEndEvent(std::string_view v) {
    Design(v);
}
void GAManager::LogTutorialVideoWatched(std::string_view v) {
    Design(v);
}
void GAManager::LogTutorialDrag(std::string_view v) {
    Design(v);
}
void GAManager::LogTutorialCompleted(std::string_view v) {
    Design(v);
}
void GAManager::LogTutorialBossSpawned(std::string_view v) {
    Design(v);
}
void GAManager::LogTutorialBossKilled(std::string_view v) {
    Design(v);
}
// The name becomes the second part of the id: "Shop" gives "UI_Shown:Shop". Each distinct name
// therefore makes a distinct event.
void GAManager::LogUiShownEvent(std::string_view uiName) {
    Design(std::string("UI_Shown:").append(uiName));
}
void GAManager::LogUiHiddenEvent(std::string_view uiName) {
    Design(std::string("UI_Hidden:").append(uiName));
}

void GAManager::LogLevelStartEvent(int level) {
    Design("level_started", {{"level", level}});
}
// The attempts are accepted but not sent: lv 5, revived 1 and attempts 3 give level 5 and
// revive_used 1.
void GAManager::LogLevelCompleteEvent(int lv, int revived, int /*attempts*/) {
    Design("level_completed", {{"level", lv}, {"revive_used", revived}});
}
// Unlike the completed event this one also carries progress, passed through without a range check.
void GAManager::LogLevelFailEvent(int lv, int revived, int progress) {
    Design("level_failed", {{"level", lv}, {"revive_used", revived}, {"progress", progress}});
}
void GAManager::LogBossSpawned(int level) {
    Design("level_boss_spawned", {{"level", level}});
}
void GAManager::LogBossKilled(int level) {
    Design("level_boss_killed", {{"level", level}});
}
void GAManager::LogBoostTimeUsed(int lv, int attmepts) {
    LevelAttempts("boost_time_used", lv, attmepts);
}
void GAManager::LogBoostSizeUsed(int lv, int attmepts) {
    LevelAttempts("boost_size_used", lv, attmepts);
}
void GAManager::LogBoostPowerUsed(int lv, int attmepts) {
    LevelAttempts("boost_power_used", lv, attmepts);
}
void GAManager::LogBoostMagnetUsed(int lv, int attmepts) {
    LevelAttempts("boost_magnet_used", lv, attmepts);
}
void GAManager::LogBoostSpeedUsed(int lv, int attmepts) {
    LevelAttempts("boost_speed_used", lv, attmepts);
}
// The id reads "boost_time_temp_used", with the words in another order than in the method name.
void GAManager::LogBoostTempTimeUsed(int lv, int attmepts) {
    LevelAttempts("boost_time_temp_used", lv, attmepts);
}

// The tried, success and failed ids say "inter", while the shown event below says "interstitial";
// a query over all interstitial events has to cover both prefixes.
void GAManager::LogInterstitialTriedEvent(AdNetwork adNetwork) {
    Design(WithNetwork("ads_inter_tried:", adNetwork));
}
void GAManager::LogInterstitialSuccessEvent(AdNetwork adNetwork) {
    Design(WithNetwork("ads_inter_success:", adNetwork));
}
void GAManager::LogInterstitialFailedEvent(AdNetwork adNetwork) {
    Design(WithNetwork("ads_inter_failed:", adNetwork));
}
void GAManager::LogInterstitialDisplayFailedEvent(AdNetwork adNetwork) {
    Design(WithNetwork("ads_inter_display_failed:", adNetwork));
}
void GAManager::LogRewardedVideoTriedEvent(AdNetwork adNetwork) {
    Design(WithNetwork("ads_rewarded_tried:", adNetwork));
}
void GAManager::LogRewardedVideoSuccessEvent(AdNetwork adNetwork) {
    Design(WithNetwork("ads_rewarded_success:", adNetwork));
}
void GAManager::LogRewardedVideoFailedEvent(AdNetwork adNetwork) {
    Design(WithNetwork("ads_rewarded_failed:", adNetwork));
}
void GAManager::LogRewardedVideoDisplayFailedEvent(AdNetwork adNetwork) {
    Design(WithNetwork("ads_rewarded_display_failed:", adNetwork));
}
void GAManager::LogMRecTriedEvent(AdNetwork adNetwork) {
    Design(WithNetwork("ads_mrec_tried:", adNetwork));
}
void GAManager::LogBannerTriedEvent(AdNetwork adNetwork) {
    Design(WithNetwork("ads_banner_tried:", adNetwork));
}
void GAManager::LogMrecLoadSuccessEvent(AdNetwork adNetwork) {
    Design(WithNetwork("ads_mrec_success:", adNetwork));
}
void GAManager::LogMrecLoadFailedEvent(AdNetwork adNetwork) {
    Design(WithNetwork("ads_mrec_failed:", adNetwork));
}
// The second separator is a colon followed by a space, so placement "menu" gives
// "ads_mrec_shown:menu: " and then the network's name.
void GAManager::LogMRecShownEvent(std::string_view placement, AdNetwork adNetwork) {
    std::string id("ads_mrec_shown:");
    id.append(placement).append(": ").append(ToString(adNetwork));
    Design(id);
}
// Carries the placement alone, without a network, and uses the same "ui_mrec_hide" name as the
// ByteBrew sink.
void GAManager::LogMRecHideEvent(std::string_view placement) {
    Design(std::string("ui_mrec_hide:").append(placement));
}
void GAManager::LogBannerLoadSuccessEvent(AdNetwork adNetwork) {
    Design(WithNetwork("ads_banner_success:", adNetwork));
}
void GAManager::LogBannerLoadFailedEvent(AdNetwork adNetwork) {
    Design(WithNetwork("ads_banner_failed:", adNetwork));
}
// A shown banner is reported with its network but no placement, and no ad event follows.
void GAManager::LogBannerShownEvent(AdNetwork adNetwork) {
    Design(WithNetwork("ads_banner_shown:", adNetwork));
}

// One call makes two reports: a design event with placement and network, such as
// "ads_rewarded_shown:menu:" plus the network's name, then an ad event with the Show action.
// Counting both kinds together would count each advertisement twice.
void GAManager::LogRewardedVideoEvent(std::string_view placement, AdNetwork adNetwork) {
    std::string id("ads_rewarded_shown:");
    id.append(placement).append(":").append(ToString(adNetwork));
    Design(id);
    LogGARewardedVideoEvent(Platform::AdAction::Show, placement);
}

// Follows the same two-step pattern as the rewarded report, with the interstitial ad type.
void GAManager::LogInterstitialShownEvent(std::string_view placement, AdNetwork adNetwork) {
    std::string id("ads_interstitial_shown:");
    id.append(placement).append(":").append(ToString(adNetwork));
    Design(id);
    LogGAInterstitialVideoEvent(Platform::AdAction::Show, placement);
}

// Fixes the ad type and leaves the action to the caller; the shown reports above pass Show.
void GAManager::LogGARewardedVideoEvent(Platform::AdAction action, std::string_view placement) {
    Ad(action, Platform::AdType::RewardedVideo, placement);
}

void GAManager::LogGAInterstitialVideoEvent(Platform::AdAction action, std::string_view placement) {
    Ad(action, Platform::AdType::Interstitial, placement);
}

}  // namespace Gulpa

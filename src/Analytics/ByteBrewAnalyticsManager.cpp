/*
 * Translates analytics calls into custom events of the registered CustomAnalytics SDK. Nearly all
 * reports pass through two helpers, one for bare event names and one that adds a single
 * "placement" parameter; the user properties talk to the SDK directly because they also set
 * attributes. The SDK is looked up anew for each report, so no pointer is kept between calls. The
 * event names are fixed strings, and changing one starts a separate event in the collected data.
 */
#include "Analytics/ByteBrewAnalyticsManager.h"

#include <cstdint>
#include <string>

#include "Analytics/AnalyticsSdks.h"
#include "Engine/Prefs/Preferences.h"
#include "Platform/Analytics/CustomAnalytics.h"

namespace Gulpa {

namespace {

// For events whose name says everything. Testing the pointer inside the condition drops the report
// when no SDK is registered, so callers need no check of their own.
void Custom(std::string_view name) {
    if (Platform::CustomAnalytics* sdk = Analytics::AnalyticsSdks::Custom())
        sdk->CustomEvent(name);
}

// The placement is copied into a string of its own for the parameter list. An empty placement is
// still sent, as an empty value, rather than turning the report into a bare event.
void WithPlacement(std::string_view name, std::string_view placement) {
    if (Platform::CustomAnalytics* sdk = Analytics::AnalyticsSdks::Custom())
        sdk->CustomEvent(name, {{"placement", std::string(placement)}});
}

}  // namespace

void ByteBrewAnalyticsManager::Initialize() {
    if (Platform::CustomAnalytics* sdk = Analytics::AnalyticsSdks::Custom())
        sdk->Initialize();
}

void ByteBrewAnalyticsManager::LogFirstLaunchEvent() {
    // A key that is present ends the call here, whatever value is stored under it.
    if (Engine::Preferences::HasKey(FirstSessionKey))
        return;
    Engine::Preferences::SetString(FirstSessionKey, std::string_view("true"));
    // The argument selects the one-parameter overload, which just sends the event; this is not a
    // recursion.
    LogFirstLaunchEvent("launch_first_time");
}

void ByteBrewAnalyticsManager::LogFirstLaunchEvent(std::string_view value) {
    Custom(value);
}

void ByteBrewAnalyticsManager::SetUserPropertiesEvent(int installYear, int installDay,
                                                      std::string_view value, int level) {
    // One lookup serves the event and the attributes, so either all five calls reach the same SDK
    // or none is made.
    Platform::CustomAnalytics* sdk = Analytics::AnalyticsSdks::Custom();
    if (!sdk)
        return;
    // Event parameters are text, so the numbers are converted: a level of 7 goes out as "7" here,
    // while the attribute below stays the integer 7. The value argument travels under the key
    // "config" in both places.
    sdk->CustomEvent("user_props", {{"install_year", std::to_string(installYear)},
                                    {"install_day", std::to_string(installDay)},
                                    {"config", std::string(value)},
                                    {"level", std::to_string(level)}});
    sdk->SetUserAttribute("install_year", std::int64_t{installYear});
    sdk->SetUserAttribute("install_day", std::int64_t{installDay});
    sdk->SetUserAttribute("config", value);
    sdk->SetUserAttribute("level", std::int64_t{level});
}

// The interstitial and rewarded load events go out bare: neither the network nor a placement
// reaches this sink with them.
void ByteBrewAnalyticsManager::LogInterstitialTriedEvent() {
    Custom("ads_interstitial_tried");
}
void ByteBrewAnalyticsManager::LogInterstitiaSuccessEvent() {
    Custom("ads_interstitial_success");
}
void ByteBrewAnalyticsManager::LogInterstitialFailedEvent() {
    Custom("ads_interstitial_failed");
}
void ByteBrewAnalyticsManager::LogInterstitialShownEvent(std::string_view placement) {
    WithPlacement("ads_interstitial_shown", placement);
}
void ByteBrewAnalyticsManager::LogInterstitialDisplayFailedEvent() {
    Custom("ads_interstitial_display_failed");
}
void ByteBrewAnalyticsManager::LogRewardedVideoTriedEvent() {
    Custom("ads_rewarded_tried");
}
// Reports a rewarded advertisement as shown, although the method name does not say so; the event
// name does.
void ByteBrewAnalyticsManager::LogRewardedVideoEvent(std::string_view placement) {
    WithPlacement("ads_rewarded_shown", placement);
}
void ByteBrewAnalyticsManager::LogRewardedVideoSuccessEvent() {
    Custom("ads_rewarded_success");
}
void ByteBrewAnalyticsManager::LogRewardedVideoFailedEvent() {
    Custom("ads_rewarded_failed");
}
void ByteBrewAnalyticsManager::LogRewardedVideoDisplayFailedEvent() {
    Custom("ads_rewarded_display_failed");
}
// The parameter key is "placement" even where the caller passes a network's name, so values under
// that key mean different things from event to event.
void ByteBrewAnalyticsManager::LogMRecTriedEvent(std::string_view placement) {
    WithPlacement("ads_mrec_tried", placement);
}
void ByteBrewAnalyticsManager::LogMRecSuccessEvent(std::string_view placement) {
    WithPlacement("ads_mrec_success", placement);
}
void ByteBrewAnalyticsManager::LogMRecFailedEvent(std::string_view placement) {
    WithPlacement("ads_mrec_failed", placement);
}
void ByteBrewAnalyticsManager::LogMRecShownEvent(std::string_view placement) {
    WithPlacement("ads_mrec_shown", placement);
}
// The hide event starts with "ui_" and not "ads_", so a filter on the "ads_" prefix does not catch
// it.
void ByteBrewAnalyticsManager::LogMRecHideEvent(std::string_view placement) {
    WithPlacement("ui_mrec_hide", placement);
}
void ByteBrewAnalyticsManager::LogBannerTriedEvent(std::string_view placement) {
    WithPlacement("ads_banner_tried", placement);
}
void ByteBrewAnalyticsManager::LogBannerSuccessEvent(std::string_view placement) {
    WithPlacement("ads_banner_success", placement);
}
void ByteBrewAnalyticsManager::LogBannerFailedEvent(std::string_view placement) {
    WithPlacement("ads_banner_failed", placement);
}
void ByteBrewAnalyticsManager::LogBannerShownEvent(std::string_view placement) {
    WithPlacement("ads_banner_shown", placement);
}

}  // namespace Gulpa

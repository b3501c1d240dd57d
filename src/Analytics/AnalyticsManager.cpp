/*
 * Turns game events into reports for two back ends, GAManager and ByteBrewAnalyticsManager; most
 * methods simply forward to one or both. As a component it survives scene loads, starts the back
 * ends and the revenue reporters in Awake, and listens to the EventManager while it is enabled.
 * Those events update the watched-advertisement counts in UserProfileData and are reported from
 * here as well. Returning to the application reports a session start after a delay, and quitting
 * reports the end.
 */
#include "Analytics/AnalyticsManager.h"

#include <chrono>
#include <ctime>

#include "Analytics/AnalyticsSdks.h"
#include "Analytics/ByteBrewAnalyticsManager.h"
#include "Analytics/GAManager.h"
#include "Analytics/UserProfileData.h"
#include "Engine/Core/Template.h"
#include "Engine/Log/Debug.h"
#include "Engine/Loop/WallClock.h"
#include "Engine/Loop/World.h"
#include "Engine/Prefs/Preferences.h"
#include "Game/Configurations/GameConstants.h"
#include "Game/Configurations/RemoteConfig.h"
#include "Game/Data/GlobalPrefs.h"
#include "Kit/Database/DatabaseManager.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

namespace {

using ZarnKit::Database::DatabaseManager;
using ZarnKit::Events::EventManager;

// The application's version as the build names it.
constexpr std::string_view kApplicationVersion = "0.1";

}  // namespace

// ---- start-up and sessions ---------------------------------------------------------------------

void AnalyticsManager::LogFirstSessionEvent() {
    // Only the presence of the key counts, not its value, so the install day and year below are
    // written once and stay fixed for as long as the preferences keep the key.
    if (Engine::Preferences::HasKey(GaFirstSessionKey))
        return;
    // The flag goes first, so that a report that fails cannot make the next start count again.
    Engine::Preferences::SetString(GaFirstSessionKey, std::string_view("true"));
    GAManager::LogFirstSessionEvent();
    const std::tm today = Engine::LocalTime(Engine::WallNow());
    // tm_yday counts from 0 and tm_year from 1900, so 1 January is stored as day 1, 31 December as
    // day 365 or 366, and a tm_year of 100 as 2000. Both use the device's local time.
    DatabaseManager::SetInt(InstallDayKey, today.tm_yday + 1);
    DatabaseManager::SetInt(InstallYearKey, today.tm_year + 1900);
}

void AnalyticsManager::LogFirstLaunchEvent() {
    // Unlike LogFirstSessionEvent, this has no stored flag: each call reports again, so the caller
    // decides when a launch is the first.
    ByteBrewAnalyticsManager::LogFirstLaunchEvent();
    GAManager::LogFirstSessionEvent();
}

void AnalyticsManager::SetUserPropertiesEvent(int lvl) {
    // Only the level comes from the caller. The install date and the test group are read at the
    // moment of the call, so a group that is set later is missing from this report.
    ByteBrewAnalyticsManager::SetUserPropertiesEvent(
        GlobalPrefs::InstallYear(), GlobalPrefs::InstallDay(),
        ZarnKit::Configurations::RemoteConfig::ab_test_group, lvl);
}

void AnalyticsManager::LogSessionStartEvent() {
    Engine::Debug::Log(" >>>>>>>>>> SESSION START <<<<<<<<<<<");
    GAManager::LogSessionStartEvent("session_start");
}

void AnalyticsManager::LogSessionEndEvent() {
    GAManager::LogSessionEndEvent("session_end");
}

// ---- tutorial, boosters, levels ----------------------------------------------------------------

void AnalyticsManager::LogTutorialVideoWatched() {
    // The tutorial steps go to GAManager alone, under event names fixed here; changing a name
    // starts a new series in the reports.
    GAManager::LogTutorialVideoWatched("tutorial_video_seen");
}
void AnalyticsManager::LogTutorialDrag() {
    GAManager::LogTutorialDrag("tutorial_level_drag_start");
}
void AnalyticsManager::LogTutorialCompleted() {
    GAManager::LogTutorialCompleted("tutorial_level_completed");
}
void AnalyticsManager::LogTutorialBossSpawned() {
    GAManager::LogTutorialBossSpawned("tutorial_level_boss_spawned");
}
void AnalyticsManager::LogTutorialBossKilled() {
    GAManager::LogTutorialBossKilled("tutorial_level_boss_killed");
}

// The booster reports take the level first and the attempts second. Both are plain integers, so
// swapped arguments would compile and silently distort the figures.
void AnalyticsManager::LogBoostTimeUsed(int lv, int attmepts) {
    GAManager::LogBoostTimeUsed(lv, attmepts);
}
void AnalyticsManager::LogBoostSizeUsed(int lv, int attmepts) {
    GAManager::LogBoostSizeUsed(lv, attmepts);
}
void AnalyticsManager::LogBoostPowerUsed(int lv, int attmepts) {
    GAManager::LogBoostPowerUsed(lv, attmepts);
}
void AnalyticsManager::LogBoostMagnetUsed(int lv, int attmepts) {
    GAManager::LogBoostMagnetUsed(lv, attmepts);
}
void AnalyticsManager::LogBoostSpeedUsed(int lv, int attmepts) {
    GAManager::LogBoostSpeedUsed(lv, attmepts);
}
void AnalyticsManager::LogBoostTempTimeUsed(int lv, int attmepts) {
    GAManager::LogBoostTempTimeUsed(lv, attmepts);
}

void AnalyticsManager::GameLevelStarted(int lv) {
    GAManager::LogLevelStartEvent(lv);
}
// The last argument differs between the two endings: a completed level reports the attempts, a
// failed one the progress. The types are the same, so the compiler does not catch a mix-up.
void AnalyticsManager::GameLevelCompleted(int lv, int revived, int attempts) {
    GAManager::LogLevelCompleteEvent(lv, revived, attempts);
}
void AnalyticsManager::GameLevelFailed(int lv, int revived, int progress) {
    GAManager::LogLevelFailEvent(lv, revived, progress);
}
void AnalyticsManager::LogBossSpawned(int level) {
    GAManager::LogBossSpawned(level);
}
void AnalyticsManager::LogBossKilled(int level) {
    GAManager::LogBossKilled(level);
}
void AnalyticsManager::LogUiShownEvent(std::string_view uiName) {
    GAManager::LogUiShownEvent(uiName);
}
void AnalyticsManager::LogUiHiddenEvent(std::string_view uiName) {
    GAManager::LogUiHiddenEvent(uiName);
}

// ---- advertisements ----------------------------------------------------------------------------

void AnalyticsManager::LogInterstitialTriedEvent(AdNetwork net) {
    // For interstitials and rewarded videos the network is passed to GAManager only; the ByteBrew
    // events do not tell the networks apart.
    ByteBrewAnalyticsManager::LogInterstitialTriedEvent();
    GAManager::LogInterstitialTriedEvent(net);
}
void AnalyticsManager::LogInterstitialSuccessEvent(AdNetwork net) {
    ByteBrewAnalyticsManager::LogInterstitiaSuccessEvent();
    GAManager::LogInterstitialSuccessEvent(net);
}
void AnalyticsManager::LogInterstitialFailedEvent(AdNetwork net) {
    ByteBrewAnalyticsManager::LogInterstitialFailedEvent();
    GAManager::LogInterstitialFailedEvent(net);
}
void AnalyticsManager::LogInterstitialShownEvent(std::string_view p, AdNetwork net) {
    // ByteBrew receives the placement without the network, GAManager receives both.
    ByteBrewAnalyticsManager::LogInterstitialShownEvent(p);
    GAManager::LogInterstitialShownEvent(p, net);
}
void AnalyticsManager::LogInterVideoDisplayFailedEvent(AdNetwork net) {
    ByteBrewAnalyticsManager::LogInterstitialDisplayFailedEvent();
    GAManager::LogInterstitialDisplayFailedEvent(net);
}
void AnalyticsManager::LogRewardedVideoTriedEvent(AdNetwork net) {
    ByteBrewAnalyticsManager::LogRewardedVideoTriedEvent();
    GAManager::LogRewardedVideoTriedEvent(net);
}
void AnalyticsManager::LogRewardedVideoSuccessEvent(AdNetwork net) {
    ByteBrewAnalyticsManager::LogRewardedVideoSuccessEvent();
    GAManager::LogRewardedVideoSuccessEvent(net);
}
void AnalyticsManager::LogRewardedVideoFailedEvent(AdNetwork net) {
    ByteBrewAnalyticsManager::LogRewardedVideoFailedEvent();
    GAManager::LogRewardedVideoFailedEvent(net);
}
void AnalyticsManager::LogRewardedVideoShownEvent(std::string_view p, AdNetwork net) {
    ByteBrewAnalyticsManager::LogRewardedVideoEvent(p);
    // OnShowRewardedAd sends this same GAManager event, so a caller that uses this method and also
    // raises OnRewardedVideoAdShown with a true result gets it twice. Interstitials have the same
    // overlap with OnInterstitialAdShown.
    GAManager::LogRewardedVideoEvent(p, net);
}
void AnalyticsManager::LogRewardedVideoDisplayFailedEvent(AdNetwork net) {
    ByteBrewAnalyticsManager::LogRewardedVideoDisplayFailedEvent();
    GAManager::LogRewardedVideoDisplayFailedEvent(net);
}

void AnalyticsManager::LogMrecTriedEvent(AdNetwork net) {
    GAManager::LogMRecTriedEvent(net);
    // For medium rectangles and banners ByteBrew does learn the network, as text from ToString,
    // while GAManager takes the enum value itself.
    ByteBrewAnalyticsManager::LogMRecTriedEvent(ToString(net));
}
void AnalyticsManager::LogMrecLoadSuccessEvent(AdNetwork net) {
    GAManager::LogMrecLoadSuccessEvent(net);
    ByteBrewAnalyticsManager::LogMRecSuccessEvent(ToString(net));
}
void AnalyticsManager::LogMrecLoadFailedEvent(AdNetwork net) {
    GAManager::LogMrecLoadFailedEvent(net);
    ByteBrewAnalyticsManager::LogMRecFailedEvent(ToString(net));
}
void AnalyticsManager::LogMRecShownEvent(std::string_view p, AdNetwork net) {
    // The exception among the medium-rectangle reports that carry a network: ByteBrew is given the
    // placement here, not the network.
    ByteBrewAnalyticsManager::LogMRecShownEvent(p);
    GAManager::LogMRecShownEvent(p, net);
}
void AnalyticsManager::LogMRecHideEvent(std::string_view p) {
    ByteBrewAnalyticsManager::LogMRecHideEvent(p);
    GAManager::LogMRecHideEvent(p);
}
void AnalyticsManager::LogBannerTriedEvent(AdNetwork net) {
    GAManager::LogBannerTriedEvent(net);
    ByteBrewAnalyticsManager::LogBannerTriedEvent(ToString(net));
}
void AnalyticsManager::LogBannerLoadSuccessEvent(AdNetwork net) {
    GAManager::LogBannerLoadSuccessEvent(net);
    ByteBrewAnalyticsManager::LogBannerSuccessEvent(ToString(net));
}
void AnalyticsManager::LogBannerLoadFailedEvent(AdNetwork net) {
    GAManager::LogBannerLoadFailedEvent(net);
    ByteBrewAnalyticsManager::LogBannerFailedEvent(ToString(net));
}
void AnalyticsManager::LogBannerShownEvent(AdNetwork net) {
    // A banner is reported without a placement, so both back ends get just the network.
    GAManager::LogBannerShownEvent(net);
    ByteBrewAnalyticsManager::LogBannerShownEvent(ToString(net));
}

// ---- the component -----------------------------------------------------------------------------

void AnalyticsManager::Awake() {
    // Without this the next scene load would destroy the object, and its event subscriptions and
    // session reports would end with it.
    Engine::DontDestroyOnLoad(&GetGameObject());
    GAManager::Initialize();
    // Runs the function that RegisterRevenueReporters stored, which therefore has to be called
    // before this object awakes. The mediation SDK may still be absent: the request is remembered
    // and subscribed once an SDK is registered.
    Analytics::AnalyticsSdks::RunRevenueEventsInitialize();
    ByteBrewAnalyticsManager::Initialize();
}

void AnalyticsManager::OnEnable() {
    using namespace ZarnKit::Events;
    // Each handler added here is taken off in OnDisable with the same object and method. A pair
    // that does not match would leave a handler behind, and after the next enable an advertisement
    // would be counted twice.
    EventManager::OnGameLoadingComplete += Action<>(this, &AnalyticsManager::GameLoadingComplete);
    EventManager::OnRewardedVideoAdShown +=
        RewardedVideoAdShownEvent(this, &AnalyticsManager::OnShowRewardedAd);
    EventManager::OnInterstitialShown +=
        InterstitialShownEvent(this, &AnalyticsManager::OnInterstitialAdShown);
    EventManager::OnShowRewardedAdUI +=
        ShowRewardedAdUIEvent(this, &AnalyticsManager::OnShowRewardedAdUI);
}

void AnalyticsManager::OnDisable() {
    using namespace ZarnKit::Events;
    EventManager::OnGameLoadingComplete -= Action<>(this, &AnalyticsManager::GameLoadingComplete);
    EventManager::OnRewardedVideoAdShown -=
        RewardedVideoAdShownEvent(this, &AnalyticsManager::OnShowRewardedAd);
    EventManager::OnInterstitialShown -=
        InterstitialShownEvent(this, &AnalyticsManager::OnInterstitialAdShown);
    EventManager::OnShowRewardedAdUI -=
        ShowRewardedAdUIEvent(this, &AnalyticsManager::OnShowRewardedAdUI);
}

void AnalyticsManager::OnApplicationPause(bool paused) {
    // The notification comes for both directions; going to the background reports nothing, and
    // only the return goes on.
    if (paused)
        return;
    // The flag defaults to false, so a return to the application before the first session has been
    // logged does not report a session start.
    if (DatabaseManager::GetBool(
            ZarnKit::Configurations::GameConstants::AMP_FIRST_SESSION_LOGGED_KEY, false))
        StartRoutine(ResumeSession());
}

Engine::Routine AnalyticsManager::ResumeSession() {
    // Waits in real time, so the report also comes when the game's own time is stopped, for
    // example behind a pause menu.
    co_await Engine::WaitForSecondsRealtime(1.0);
    Engine::Debug::Log("OnApplicationResume");
    LogSessionStartEvent();
}

void AnalyticsManager::OnApplicationQuit() {
    LogSessionEndEvent();
}

void AnalyticsManager::GameLoadingComplete() {
    // Filled in when loading completes; until then _version keeps its earlier value.
    _version = std::string(kApplicationVersion);
}

void AnalyticsManager::OnShowRewardedAd(const std::string& placement, bool result,
                                        AdNetwork adNetwork) {
    // A false result means that no reward was earned: such a showing is neither counted nor
    // reported.
    if (!result)
        return;
    // The stored count is read, raised by one and written back before the report: a stored 4
    // becomes 5 and the log line reads RV_Watched_5.
    const int count = UserProfileData::WatchedRewardedCount() + 1;
    UserProfileData::SetWatchedRewardedCount(count);
    Engine::Debug::Log("RV_Watched_" + std::to_string(count));
    GAManager::LogRewardedVideoEvent(placement, adNetwork);
}

void AnalyticsManager::OnInterstitialAdShown(const std::string& placement, AdNetwork adNetwork) {
    // Interstitials have a counter of their own. The event carries no result, so each one that
    // arrives is counted.
    const int count = UserProfileData::WatchedInterCount() + 1;
    UserProfileData::SetWatchedInterCount(count);
    Engine::Debug::Log("RV_Watched_" + std::to_string(count));
    GAManager::LogInterstitialShownEvent(placement, adNetwork);
}

void AnalyticsManager::OnShowRewardedAdUI(const std::string& /*placement*/) {}

}  // namespace Gulpa

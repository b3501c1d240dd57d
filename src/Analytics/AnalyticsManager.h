#pragma once
// The analytics facade: everything the game measures goes through its static operations, which
// turn each report into events of the two product-analytics sinks (GAManager: design events;
// ByteBrewAnalyticsManager: custom events and user attributes). Ad revenue is reported apart,
// by the revenue reporters of the advertisements.
//
// The same class is a component on an object that survives scene loads (see
// PersistentAnalytics.h): when created it starts the sinks and the revenue reporter; while active
// it listens to the advertisement channels of the event hub; it reports a session start one
// second of real time after the application resumes (once the first-session flag is stored) and
// a session end when the application quits.
//
// Stored values: "GaFirstSessionKey" (plain, "true"), "install_day" and "install_year"
// (scrambled ints, written with the first session), the scrambled bool
// "AMP_FIRST_SESSION_LOGGED_KEY" (read on resume; nothing here writes it) and the watch counters
// of UserProfileData. Everything runs on the main thread.
#include <string>
#include <string_view>

#include "Engine/Core/Component.h"
#include "Kit/Types/SharedTypes.h"

namespace Gulpa {

class AnalyticsManager : public Engine::Component {
public:
    static constexpr std::string_view GaFirstSessionKey = "GaFirstSessionKey";
    static constexpr std::string_view InstallDayKey = "install_day";
    static constexpr std::string_view InstallYearKey = "install_year";

    // Start-up and sessions.
    // Once per installation: stores the first-session flag, sends "first_session", then stores
    // the install date.
    static void LogFirstSessionEvent();
    // "launch_first_time" once per installation, then "first_session" on every call.
    static void LogFirstLaunchEvent();
    // The user properties: install year and day (GlobalPrefs), the remote A/B-test group, lvl.
    static void SetUserPropertiesEvent(int lvl);
    static void LogSessionStartEvent();
    static void LogSessionEndEvent();

    // Tutorial.
    static void LogTutorialVideoWatched();
    static void LogTutorialDrag();
    static void LogTutorialCompleted();
    static void LogTutorialBossSpawned();
    static void LogTutorialBossKilled();

    // Boosters: the level index and the attempt count of that level.
    static void LogBoostTimeUsed(int lv, int attmepts);
    static void LogBoostSizeUsed(int lv, int attmepts);
    static void LogBoostPowerUsed(int lv, int attmepts);
    static void LogBoostMagnetUsed(int lv, int attmepts);
    static void LogBoostSpeedUsed(int lv, int attmepts);
    static void LogBoostTempTimeUsed(int lv, int attmepts);

    // Levels and the boss. revived is 1 when the attempt was revived (a bool converts).
    static void GameLevelStarted(int lv);
    // The attempts are not sent.
    static void GameLevelCompleted(int lv, int revived, int attempts);
    static void GameLevelFailed(int lv, int revived, int progress);
    static void LogBossSpawned(int level);
    static void LogBossKilled(int level);
    static void LogUiShownEvent(std::string_view uiName);
    static void LogUiHiddenEvent(std::string_view uiName);

    // Advertisements.
    static void LogInterstitialTriedEvent(AdNetwork net);
    static void LogInterstitialSuccessEvent(AdNetwork net);
    static void LogInterstitialFailedEvent(AdNetwork net);
    static void LogInterstitialShownEvent(std::string_view p, AdNetwork net);
    static void LogInterVideoDisplayFailedEvent(AdNetwork net);
    static void LogRewardedVideoTriedEvent(AdNetwork net);
    static void LogRewardedVideoSuccessEvent(AdNetwork net);
    static void LogRewardedVideoFailedEvent(AdNetwork net);
    static void LogRewardedVideoShownEvent(std::string_view p, AdNetwork net);
    static void LogRewardedVideoDisplayFailedEvent(AdNetwork net);
    // Medium rectangle and banner: the second sink gets the network's name as its placement,
    // except for the shown and hide events of the medium rectangle.
    static void LogMrecTriedEvent(AdNetwork net);
    static void LogMrecLoadSuccessEvent(AdNetwork net);
    static void LogMrecLoadFailedEvent(AdNetwork net);
    static void LogMRecShownEvent(std::string_view p, AdNetwork net);
    static void LogMRecHideEvent(std::string_view p);
    static void LogBannerTriedEvent(AdNetwork net);
    static void LogBannerLoadSuccessEvent(AdNetwork net);
    static void LogBannerLoadFailedEvent(AdNetwork net);
    static void LogBannerShownEvent(AdNetwork net);

    // Handlers of the hub's channels.
    // Reads the application's version; reports nothing.
    void GameLoadingComplete();
    // A shown rewarded advertisement (result true) counts and is reported; a failed one is not.
    void OnShowRewardedAd(const std::string& placement, bool result, AdNetwork adNetwork);
    void OnInterstitialAdShown(const std::string& placement, AdNetwork adNetwork);
    void OnShowRewardedAdUI(const std::string& placement);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    Engine::Routine ResumeSession();

    std::string _version;
};

}  // namespace Gulpa

// The loading screen that sets RemoteConfig: what a player gets on first and later launches,
// online and offline, throttled or failing, with a sticky local copy; the bar that never waits;
// the end-of-loading reports and the memory-threshold entry.
#include <gtest/gtest.h>

#include <ostream>

#include "Ads/AdsManager.h"
#include "Engine/Prefs/Preferences.h"
#include "Startup/FirebaseInitializer.h"
#include "Startup/LoadingTimeout.h"
#include "Startup/LoadingViewController.h"
#include "Startup/StartupFixture.h"

namespace StartupTest {
namespace {

using Gulpa::LoadingViewController;
using Prefs = Engine::Preferences;
using ZarnKit::Configurations::RemoteConfig;

// A snapshot of the static RemoteConfig fields. Tests compare it whole, so a setting that changes
// unexpectedly fails them too. Values are given by position, so the field order matters to every
// initializer below.
struct Settings {
    std::string Group;
    int Delay, StartLevel;
    bool AppOpen, NoInternet;
    int RateUsStart, RateUsInterval;
    friend bool operator==(const Settings&, const Settings&) = default;
};
void PrintTo(const Settings& s, std::ostream* os) {
    *os << "{" << s.Group << ", " << s.Delay << ", " << s.StartLevel << ", " << s.AppOpen << ", "
        << s.NoInternet << ", " << s.RateUsStart << ", " << s.RateUsInterval << "}";
}
// Must list the fields in the order of Settings: neighbouring integers such as delay and start
// level would swap without a compile error.
Settings Current() {
    return {RemoteConfig::ab_test_group,        RemoteConfig::interstitialAdDelay,
            RemoteConfig::ad_start_level,       RemoteConfig::enableAppOpen,
            RemoteConfig::enable_no_internet,   RemoteConfig::rateus_start_level,
            RemoteConfig::rateus_level_interval};
}
const Settings kBuiltIn{"local_default", 30, 1, true, false, 3, 3};
// Differs from the built-in values in the rate-us pair alone, which comes from the first-launch
// copy's "1200_5": start level 1200, interval 5.
const Settings kFirstOffline{"local_default", 30, 1, true, false, 1200, 5};

// Leaves preferences as an earlier launch would. Everything is stored as text, and "7_2" means
// start level 7, interval 2. The fixed values all differ from the built-in ones, so a launch that
// applies the copy cannot be mistaken for one that does not.
void WriteCopy(std::string group, std::string delay) {
    Prefs::SetString("AssignLocalDefault", "local_assigned_group");
    Prefs::SetString("GroupNameKey", group);
    Prefs::SetString("interstitialAdDelay", delay);
    Prefs::SetString("AdStartLevel", "2");
    Prefs::SetString("AppOpenAdKey", "false");
    Prefs::SetString("local_enable_rateus", "7_2");
    Prefs::SetString("local_enable_no_internet", "true");
}

class LoadingViewControllerTest : public StartupTest {
protected:
    LoadingViewController* LaunchView() {
        return Launch<LoadingViewController>([this](LoadingViewController& c) {
            c.LoadingBarFill = bar;
            c.inputField = entry;
        });
    }
    // Counts the end-of-loading reports and, on the way, checks that each one closes with level
    // "1".
    int UserPropsSent() const {
        int count = 0;
        for (const auto& e : CustomSdk().Log().Recorded())
            if (e.Name == "user_props") {
                ++count;
                EXPECT_EQ(e.Fields.back(), (Platform::EventField{"level", std::string("1")}));
            }
        return count;
    }
};

TEST_F(LoadingViewControllerTest, FirstLaunchOfflineWritesTheFirstLaunchCopyAndLastsEightSeconds) {
    online = false;
    LaunchView();
    Run(1.0);
    EXPECT_EQ(Current(), kFirstOffline);
    EXPECT_EQ(Prefs::GetString("GroupNameKey", ""), "local_default");
    EXPECT_EQ(Prefs::GetString("local_enable_rateus", ""), "1200_5");
    EXPECT_TRUE(LoggedLine(">>>AB:LOCAL_ASSIGNDEFAULTGROUPKEYlocal_assigned_group"));
    EXPECT_EQ(server.Requests(), 0);
    Run(6.9);
    // 1.0 + 6.9 = 7.9 s have run, so the bar is nearly full but the scene must not have changed;
    // it may take at most 0.15 s more.
    EXPECT_FALSE(InGameplay());
    EXPECT_GT(bar->FillAmount(), 0.9f);
    EXPECT_LE(SecondsUntilGameplay(1.0), 0.15);
    EXPECT_EQ(UserPropsSent(), 1);
}

// The copy is neither applied nor overwritten: the settings stay built-in while the stored group
// is still "B".
TEST_F(LoadingViewControllerTest, LaterLaunchOfflineKeepsTheBuiltInDefaults) {
    WriteCopy("B", "45");
    online = false;
    LaunchView();
    Run(1.0);
    EXPECT_EQ(Current(), kBuiltIn);
    EXPECT_EQ(Prefs::GetString("GroupNameKey", ""), "B");
}

TEST_F(LoadingViewControllerTest, TheFirstSuccessfulFetchSticksForLaterLaunches) {
    server.ServeJson({{"ab_test_group", "B"}, {"ad_delay", 45}, {"enable_rateus", "9_4"}});
    LaunchView();
    Run(1.0);
    EXPECT_EQ(Current(), (Settings{"B", 45, 1, true, false, 9, 4}));
    EXPECT_EQ(Prefs::GetString("interstitialAdDelay", ""), "45");
    EXPECT_TRUE(LoggedLine(">>> ApplyFirebaseFetchedData"));
    EXPECT_EQ(Service().Settings().FetchTimeoutInMilliseconds, 5000u);
    // With no minimum interval a launch right after another still asks the server, which the
    // request count of 2 below relies on.
    EXPECT_EQ(Service().Settings().MinimumFetchInternalInMilliseconds, 0u);

    // The second answer is fetched but not applied: group B, delay 45 and the rate-us pair 9 and 4
    // come back from the local copy.
    server.ServeJson({{"ab_test_group", "C"}, {"ad_delay", 50}});
    LaunchView();
    Run(1.0);
    EXPECT_EQ(server.Requests(), 2);
    EXPECT_EQ(Current(), (Settings{"B", 45, 1, true, false, 9, 4}));
}

// Unlike being offline, a throttled fetch does apply the copy, so all the values from WriteCopy
// show up.
TEST_F(LoadingViewControllerTest, AThrottledFetchAppliesTheLocalCopy) {
    WriteCopy("B", "45");
    server.Serve({429, "", {{"Retry-After", "600"}}, false});
    LaunchView();
    Run(1.0);
    EXPECT_EQ(Current(), (Settings{"B", 45, 2, false, true, 7, 2}));
    // Retry-After is 600 s, hence ten minutes past the start of the day. The prefix leaves out the
    // last digit of the seconds, because some time passes before the answer arrives.
    EXPECT_EQ(CountLinesStartingWith("Fetch throttled until 2026-01-01 00:10:0"), 1);
    EXPECT_TRUE(LoggedLine("MetaFileSyncFailed"));
}

// Loading a copy that was never written gives an empty group and zeros, not the built-in values.
// The heading counted below is logged once per load, and the missing key shows that the failure
// stored nothing.
TEST_F(LoadingViewControllerTest, AFailedFirstFetchLoadsTheEmptyCopyTwiceAndWritesNone) {
    server.Serve({500, "", {}, false});
    LaunchView();
    Run(1.0);
    // Absent group, delay and start level read as empty and 0; the rest keeps the built-ins.
    EXPECT_EQ(Current(), (Settings{"", 0, 0, true, false, 3, 3}));
    EXPECT_TRUE(LoggedLine("Fetch encountered an error."));
    EXPECT_TRUE(LoggedLine("Fetch failed for unknown reason"));
    EXPECT_EQ(CountLinesStartingWith(">>>>> Remote Configs <<<<<<"), 2);
    EXPECT_FALSE(Prefs::HasKey("AssignLocalDefault"));
}

TEST_F(LoadingViewControllerTest, TheBarNeverWaitsAndALateAnswerIsStillApplied) {
    // The fetch is held open here, so the frames need not keep pace with the wall clock.
    world->SetRealTimePacing(false);
    server.Serve({200, "{}", {}, true});
    LaunchView();
    EXPECT_NEAR(SecondsUntilGameplay(20.0), 8.0, 0.05);
    // The scene has already changed and the report has gone out, yet the fetch is still waiting
    // and the settings are untouched.
    EXPECT_TRUE(Service().FetchInFlight());
    EXPECT_EQ(Current(), kBuiltIn);
    EXPECT_EQ(UserPropsSent(), 1);
    // Replacing the held reply lets the pending fetch finish, now in the Gameplay scene. Pacing is
    // turned on again so that the one-second run gives the answer real time to arrive.
    server.Serve({200, R"({"ab_test_group":"B","ad_delay":45})", {}, false});
    world->SetRealTimePacing(true);
    Run(1.0);
    EXPECT_EQ(Current().Group, "B");
    EXPECT_EQ(Current().Delay, 45);
}

TEST_F(LoadingViewControllerTest, BadValuesAreRefusedWithAWarningAndFallBack) {
    server.ServeJson({{"ab_test_group", "B"}, {"ad_delay", "soon"}, {"enable_appopen", "maybe"}});
    LaunchView();
    Run(1.0);
    EXPECT_TRUE(Warned("'ad_delay' is a string"));
    EXPECT_EQ(Prefs::GetString("interstitialAdDelay", ""), "30");  // the registered default
    EXPECT_TRUE(Warned("'AppOpenAdKey' is not \"true\" or \"false\""));
    // The delay is the registered 30 instead of "soon", app-open stays true after "maybe", and the
    // rate-us pair is 1200 and 5 because the answer did not contain one.
    EXPECT_EQ(Current(), (Settings{"B", 30, 1, true, false, 1200, 5}));

    // Now the stored copy itself is damaged. "12" has no second number, so the rate-us pair falls
    // back to the built-in 3 and 3, not to the 1200 and 5 of the first launch.
    Prefs::SetString("interstitialAdDelay", "x");
    Prefs::SetString("local_enable_rateus", "12");
    LaunchView();
    Run(1.0);
    EXPECT_TRUE(Warned("'interstitialAdDelay' is not an integer"));
    EXPECT_TRUE(Warned("'local_enable_rateus' is not a start level and an interval"));
    EXPECT_EQ(Current(), (Settings{"B", 30, 1, true, false, 3, 3}));
}

TEST_F(LoadingViewControllerTest, WithoutTheServiceDependenciesNothingIsApplied) {
    Engine::Settings::Set("Platform.RemoteConfig.Dependencies", "UnavailableMissing");
    LaunchView();
    Run(1.0);
    EXPECT_EQ(Logged(Engine::LogLevel::Error),
              std::vector<std::string>{
                  "Could not resolve all Firebase dependencies: UnavailableMissing"});
    EXPECT_EQ(Current(), kBuiltIn);
    EXPECT_EQ(server.Requests(), 0);
    // One second of the eight has already run, so about seven must remain: the error does not cut
    // the loading short.
    EXPECT_GT(SecondsUntilGameplay(8.0), 6.0);  // the game starts normally
}

TEST_F(LoadingViewControllerTest, AvailableDependenciesMakeUncaughtErrorsFatal) {
    Launch<Gulpa::FirebaseInitializer>();
    Run(0.2);
    int set = 0;
    for (const auto& e : AnalyticsSdks::Service()->Log().Recorded())
        set += e.Call == "crash_reporting" ? 1 : 0;
    EXPECT_EQ(set, 1);
    Engine::Settings::Set("Platform.RemoteConfig.Dependencies", "UnavailableDisabled");
    Launch<Gulpa::FirebaseInitializer>();
    Run(0.2);
    // This is the total for both launches, so it also shows that the first one logged no error.
    EXPECT_EQ(Logged(Engine::LogLevel::Error).size(), 1u);
}

TEST_F(LoadingViewControllerTest, SetRamSetsTheThresholdAndEndsTheLoadingHalfASecondLater) {
    Engine::GameObject* adsObject = Engine::GameObject::Create("Ads");
    adsObject->SetActive(false);
    Gulpa::AdsManager* ads = adsObject->AddComponent<Gulpa::AdsManager>();
    // Keeps the object through the change to Gameplay, so the pointer held here stays valid.
    Engine::DontDestroyOnLoad(adsObject);
    online = false;
    LoadingViewController* controller = LaunchView();
    Run(1.0);
    entry->SetText("abc");
    controller->SetRAM();
    EXPECT_TRUE(Warned("'abc' is not an integer; the memory threshold stays 100 MB"));
    EXPECT_EQ(ads->AdShow_MemoryThershold, 100);
    // A full second is longer than the half-second delay, so still being on the loading screen
    // proves that the refused text did not start the ending.
    Run(1.0);
    EXPECT_FALSE(InGameplay());

    entry->SetText("512");
    controller->SetRAM();
    controller->SetRAM();  // a second confirmation ends the loading only once
    EXPECT_EQ(ads->AdShow_MemoryThershold, 512);
    EXPECT_TRUE(LoggedLine("RAM 512"));
    EXPECT_NEAR(SecondsUntilGameplay(2.0), 0.5, 0.05);
    // Runs past the point where the bar would have filled by itself, to show that it does not send
    // a second report.
    Run(8.0);
    EXPECT_EQ(UserPropsSent(), 1);
    // The static pointer would otherwise outlive the object and be seen by later tests.
    Gulpa::AdsManager::m_Instance = nullptr;
}

// The runs close in on each stage: at 7.9 s nothing is logged, at 8.1 s the timeout is logged but
// not yet reported, and at 8.6 s the report has been sent.
TEST_F(LoadingViewControllerTest, LoadingTimeoutWaitsReportsThenFills) {
    Launch<Gulpa::LoadingTimeout>([this](Gulpa::LoadingTimeout& t) { t.fill = bar; });
    Run(7.9);
    EXPECT_FALSE(LoggedLine(">>> Loading timeout, loading default values"));
    Run(0.2);
    EXPECT_TRUE(LoggedLine(">>> Loading timeout, loading default values"));
    EXPECT_EQ(UserPropsSent(), 0);
    Run(0.5);
    EXPECT_EQ(UserPropsSent(), 1);
    // 8 s of frames, 0.5 s of real time, then the 8-second bar.
    EXPECT_NEAR(8.6 + SecondsUntilGameplay(20.0), 16.5, 0.1);
    // This path ends the loading on time alone and never contacts the server.
    EXPECT_EQ(server.Requests(), 0);
}

}  // namespace
}  // namespace StartupTest

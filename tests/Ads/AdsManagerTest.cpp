/*
 * Tests the ads manager's rules for when an advertisement may start, which of its two networks is
 * asked and when the caller's action runs. Create builds the manager over two scripted networks
 * and steps one frame; a test then sets readiness, memory, connectivity or the clock, calls the
 * manager and reads back the recorded calls. Two kinds of time are driven separately:
 * MoveWallClock shifts the date that interstitial pacing reads, while world.RunFor steps the
 * frames in which delays and timeouts run out. Memory meant to affect the start must be set before
 * Create, because Initialize runs inside it.
 */
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Ads/AdsManager.h"
#include "AdsTestSupport.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Template.h"
#include "Engine/Scenes/SceneManager.h"
#include "Engine/Time/Time.h"
#include "Game/Configurations/RemoteConfig.h"
#include "Game/Data/GameContent.h"
#include "Game/Data/GlobalPrefs.h"
#include "Game/Data/Profile.h"
#include "Kit/Events/EventManager.h"

using namespace std::chrono_literals;
using AdsTest::ScriptedNetwork;
using Gulpa::AdsManager;
using Gulpa::AdsPlacement;

namespace {

// The manager over two scripted networks, started (Initialize has run).
class AdsManagerTest : public AdsTest::AdsWorldTest {
protected:
    // The template's builder fills the fields before the first frame, so Initialize already finds
    // both networks and the start-up flag. A second call replaces the three pointers, and counts
    // read afterwards belong to the new networks.
    void Create(bool canShowAppOpenOnStart = false) {
        Engine::Template t{"Ads", [&](Engine::GameObject& root) {
                               manager = root.AddComponent<AdsManager>();
                               manager->CanShowAppopenOnStart = canShowAppOpenOnStart;
                               mediation = Add(root, "Mediation");
                               network = Add(root, "Network");
                               manager->adNetwork = mediation;
                               manager->admobAdNetwork = network;
                           }};
        Engine::Instantiate(t);
        world.Step();  // first frame: Initialize
    }
    static ScriptedNetwork* Add(Engine::GameObject& root, const char* name) {
        return Engine::GameObject::Create(name, &root.GetTransform())
            ->AddComponent<ScriptedNetwork>();
    }
    // An interstitial the pacing allows, started on the ad network.
    bool StartInterstitial(std::function<void()> action) {
        // Level index 0 gets no interstitial and the delay is 30 s, so index 1 and a shift of
        // exactly 30 s are the least that passes.
        Gulpa::Profile::SetLevel(1);
        network->interstitialLoaded = true;
        MoveWallClock(30s);
        return manager->CallInterstitial(AdsPlacement::monster_fight, std::move(action), false);
    }

    AdsManager* manager = nullptr;
    ScriptedNetwork* mediation = nullptr;
    ScriptedNetwork* network = nullptr;
};

// shown is both the expected return value and whether the network was asked to show; actionRunsNow
// means the action has run by the time the call returns. A false return alone does not tell
// whether the action ran: it did if nothing was loaded, and did not if a rule refused the request.
struct PacingCase {
    const char* name;
    int levelIndex;
    bool internet;
    long long freeMemoryMb;
    int secondsSinceStart;
    bool loaded;
    bool shown;
    bool actionRunsNow;
};

class InterstitialPacing : public AdsManagerTest,
                           public ::testing::WithParamInterface<PacingCase> {};

TEST_P(InterstitialPacing, RequestIsPacedByLevelConnectivityMemoryAndWallClock) {
    const PacingCase& c = GetParam();
    Create();
    Gulpa::Profile::SetLevel(c.levelIndex);
    SetInternet(c.internet);
    SetFreeMemoryMb(c.freeMemoryMb);
    network->interstitialLoaded = c.loaded;
    MoveWallClock(std::chrono::seconds(c.secondsSinceStart));
    int actions = 0;
    EXPECT_EQ(manager->CallInterstitial(
                  AdsPlacement::monster_fight, [&] { ++actions; }, true),
              c.shown);
    // A started interstitial holds its action until it ends, so the count is still 0 when shown is
    // true.
    EXPECT_EQ(actions, c.actionRunsNow ? 1 : 0);
    EXPECT_EQ(network->Count("ShowInterstitial monster_fight"), c.shown ? 1 : 0);
    EXPECT_EQ(manager->canShowInterstitial, !c.shown);
}

// Each refused case breaks one condition and keeps the others met. The limits are tested from both
// sides: 29 s is refused and 30 s allowed, while 100 MB is refused and 101 MB allowed, so free
// memory must be strictly above 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, InterstitialPacing,
    ::testing::Values(PacingCase{"FirstLevelNever", 0, true, 2048, 600, true, false, false},
                      PacingCase{"SecondLevelAfterDelay", 1, true, 2048, 30, true, true, false},
                      PacingCase{"JustBeforeDelay", 1, true, 2048, 29, true, false, false},
                      PacingCase{"NoInternet", 1, false, 2048, 600, true, false, false},
                      PacingCase{"MemoryAtThreshold", 1, true, 100, 600, true, false, false},
                      PacingCase{"MemoryAboveThreshold", 1, true, 101, 600, true, true, false},
                      PacingCase{"NothingLoadedRunsActionAtOnce", 1, true, 2048, 600, false, false,
                                 true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsManagerTest, QuickQueryUsesItsOwnDelayAndNoMemoryTest) {
    Create();
    Gulpa::Profile::SetLevel(1);
    // 10 s and 50 MB satisfy the quick query but not the normal one, which wants 30 s and more
    // than 100 MB, so one state tells the two apart.
    ZarnKit::Configurations::RemoteConfig::interstitialQuickAdDelay = 10;
    SetFreeMemoryMb(50);
    MoveWallClock(10s);
    EXPECT_FALSE(manager->IsQuickInterCanBeSeenAfterLastInter());  // nothing loaded
    network->interstitialLoaded = true;
    EXPECT_TRUE(manager->IsQuickInterCanBeSeenAfterLastInter());
    EXPECT_DOUBLE_EQ(manager->timePassedSinceLastInter, 10.0);
    EXPECT_FALSE(manager->IsInterCanBeSeenAfterLastInter());  // memory and the normal delay
}

// The clock set back a day: the time since the last interstitial is never negative, and the wait
// starts again then, so the next one comes one delay later instead of a day later.
TEST_F(AdsManagerTest, AClockSetBackRestartsTheInterstitialWait) {
    Create();
    Gulpa::Profile::SetLevel(1);
    SetFreeMemoryMb(2048);
    network->interstitialLoaded = true;
    MoveWallClock(-24h);
    // No frame is stepped after Create, so the queries alone do the work. This one finds the clock
    // behind the stored time, reports 0 and takes the new time as the start of the wait; the later
    // ones measure 29 s and 30 s from there.
    EXPECT_FALSE(manager->IsInterCanBeSeenAfterLastInter());
    EXPECT_DOUBLE_EQ(manager->timePassedSinceLastInter, 0.0);
    MoveWallClock(29s);
    EXPECT_FALSE(manager->IsInterCanBeSeenAfterLastInter());
    MoveWallClock(1s);
    EXPECT_TRUE(manager->IsInterCanBeSeenAfterLastInter());
    EXPECT_DOUBLE_EQ(manager->timePassedSinceLastInter, 30.0);
}

TEST_F(AdsManagerTest, OneInterstitialAtATime) {
    Create();
    int first = 0, second = 0;
    ASSERT_TRUE(StartInterstitial([&] { ++first; }));
    // 100 s is well past the delay, so the refusal comes from the interstitial still being open,
    // not from pacing. The refused action is dropped, not queued: the close runs the first one and
    // leaves second at 0.
    MoveWallClock(100s);
    EXPECT_FALSE(manager->CallInterstitial(
        AdsPlacement::monster_fight, [&] { ++second; }, false));
    EXPECT_EQ(second, 0);
    EXPECT_EQ(network->Count("ShowInterstitial monster_fight"), 1);
    ZarnKit::Events::EventManager::DoFireAdmobAdClosed();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(manager->canShowInterstitial);
}

enum class CloseRoute { EditorDirect, AdNetworkChannel, MediationHidden };

class CloseRoutes : public AdsManagerTest, public ::testing::WithParamInterface<CloseRoute> {};

TEST_P(CloseRoutes, EveryRouteEndsTheInterstitialAndRestartsPacing) {
    Create();
    int actions = 0;
    ASSERT_TRUE(StartInterstitial([&] { ++actions; }));
    EXPECT_FALSE(manager->canShowAppOpenAd);
    Engine::Time::SetTimeScale(0.f);
    world.Step();
    // Seven seconds separate the start from the close, so the stored display time can equal the
    // present wall time only if it was taken after the start.
    MoveWallClock(7s);
    switch (GetParam()) {
        case CloseRoute::EditorDirect:
            manager->OnInterstitialClosed();
            break;
        case CloseRoute::AdNetworkChannel:
            ZarnKit::Events::EventManager::DoFireAdmobAdClosed();
            break;
        case CloseRoute::MediationHidden:
            manager->OnInterstitialClosed("unit", {});
            break;
    }
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(manager->canShowInterstitial);
    EXPECT_EQ(manager->lastDisplayInterstitialTime, world.GetClock().WallNow());
    world.Step();
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.f);
    // The app-open guard lifts 3 s of game time after the two SDK routes only.
    world.RunFor(2.9);
    EXPECT_FALSE(manager->canShowAppOpenAd);
    world.RunFor(0.2);
    EXPECT_EQ(manager->canShowAppOpenAd, GetParam() != CloseRoute::EditorDirect);
    // The timeout guard was stopped: the action does not run again.
    world.RunFor(61);
    EXPECT_EQ(actions, 1);
}

INSTANTIATE_TEST_SUITE_P(Routes, CloseRoutes,
                         ::testing::Values(CloseRoute::EditorDirect, CloseRoute::AdNetworkChannel,
                                           CloseRoute::MediationHidden));

// If no close is reported, a guard runs the action after 60 s and logs one warning, so the caller
// is not held up for good. It does not count as a close: further interstitials are refused until a
// close event arrives.
TEST_F(AdsManagerTest, MissingCloseRunsTheActionAfterSixtyRealSecondsAndKeepsRefusing) {
    Create();
    int actions = 0;
    ASSERT_TRUE(StartInterstitial([&] { ++actions; }));
    Engine::Time::SetTimeScale(0.f);  // real time: the guard runs on regardless
    world.RunFor(59.9);
    EXPECT_EQ(actions, 0);
    world.RunFor(0.2);
    EXPECT_EQ(actions, 1);
    int warnings = 0;
    for (const auto& line : Logged(Engine::LogLevel::Warning))
        warnings += line.starts_with("Interstitial: no close reported within 60 s");
    EXPECT_EQ(warnings, 1);
    // 300 s rules out pacing as the reason for the refusal.
    MoveWallClock(300s);
    int later = 0;
    EXPECT_FALSE(manager->CallInterstitial(
        AdsPlacement::monster_fight, [&] { ++later; }, false));
    EXPECT_EQ(later, 0);
    // A full-screen advertisement that does end (a rewarded one) lets interstitials start again.
    ZarnKit::Events::EventManager::DoFireAdmobAdClosed();
    // The close restarts the pacing, so the full 30 s must pass before the next request can
    // succeed.
    MoveWallClock(30s);
    EXPECT_TRUE(manager->CallInterstitial(AdsPlacement::monster_fight, nullptr, false));
}

// A display failure releases the action at once but is not treated as a close: canShowInterstitial
// stays down and the pacing time does not move. The run of 61 s goes past the guard's 60 s limit;
// a guard still armed would raise actions to 2.
TEST_F(AdsManagerTest, MediationDisplayFailureRunsTheActionButKeepsTheClock) {
    Create();
    int actions = 0;
    ASSERT_TRUE(StartInterstitial([&] { ++actions; }));
    const auto paced = manager->lastDisplayInterstitialTime;
    manager->OnInterstitialFailedToDisplay("unit", {}, {});
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(manager->canShowInterstitial);
    EXPECT_EQ(manager->lastDisplayInterstitialTime, paced);
    world.RunFor(61);
    EXPECT_EQ(actions, 1);
}

struct StartMemoryCase {
    long long freeMemoryMb;
    bool mediationUsed;
};

class StartMemory : public AdsManagerTest, public ::testing::WithParamInterface<StartMemoryCase> {};

TEST_P(StartMemory, MediationNetworkOnlyAboveTheStartThreshold) {
    SetFreeMemoryMb(GetParam().freeMemoryMb);
    Create();
    EXPECT_EQ(manager->isMaxAvailable, GetParam().mediationUsed);
    EXPECT_EQ(mediation->Count("Initialize"), GetParam().mediationUsed ? 1 : 0);
    EXPECT_EQ(network->Count("Initialize"), 1);
    EXPECT_EQ(network->isAdmobOnly, !GetParam().mediationUsed);
}

// The start threshold must be exceeded: at 400 MB mediation is not initialised and the other
// network is told through isAdmobOnly that it works alone, at 401 MB both are initialised.
INSTANTIATE_TEST_SUITE_P(Thresholds, StartMemory,
                         ::testing::Values(StartMemoryCase{399, false}, StartMemoryCase{400, false},
                                           StartMemoryCase{401, true}));

TEST_F(AdsManagerTest, FirstLaunchGetsNoStartUpAppOpenLaterLaunchesAfterFourSeconds) {
    Create(true);
    EXPECT_EQ(Gulpa::GlobalPrefs::AppOpenCount(), 1);
    world.RunFor(10);
    EXPECT_EQ(network->Count("ShowAppOpen"), 0);

    // The next launch of the installation.
    Engine::DestroyImmediate(&manager->GetGameObject());
    AdsManager::m_Instance = nullptr;
    Create(true);
    Engine::Time::SetTimeScale(0.f);  // four seconds of real time
    world.RunFor(3.9);
    EXPECT_EQ(network->Count("ShowAppOpen"), 0);
    world.RunFor(0.2);
    EXPECT_EQ(network->Count("ShowAppOpen"), 1);
    EXPECT_EQ(Gulpa::GlobalPrefs::AppOpenCount(), 1);
    EXPECT_EQ(mediation->Count("ShowAppOpen"), 0);  // never asked for app-open advertisements
}

TEST_F(AdsManagerTest, ForegroundShowsAppOpenOnlyOutsideTheGuard) {
    Create();
    manager->AppStateChanged(Platform::AppState::Background);
    manager->AppStateChanged(Platform::AppState::Foreground);
    EXPECT_EQ(network->Count("ShowAppOpen"), 1);

    ASSERT_TRUE(StartInterstitial(nullptr));
    manager->AppStateChanged(Platform::AppState::Foreground);
    ZarnKit::Events::EventManager::DoFireAdmobAdClosed();
    // The guard's 3 s run from the close: at 2.5 s it still holds, at 3.1 s it has lifted and the
    // count rises to 2.
    world.RunFor(2.5);
    manager->AppStateChanged(Platform::AppState::Foreground);  // within 3 s of the close
    EXPECT_EQ(network->Count("ShowAppOpen"), 1);
    world.RunFor(0.6);
    manager->AppStateChanged(Platform::AppState::Foreground);
    EXPECT_EQ(network->Count("ShowAppOpen"), 2);

    // The switch is read at the time of the request, so turning it off works on a manager that is
    // already running.
    ZarnKit::Configurations::RemoteConfig::enableAppOpen = false;
    manager->AppStateChanged(Platform::AppState::Foreground);
    EXPECT_EQ(network->Count("ShowAppOpen"), 2);
}

// callbacks lists the answers the caller receives, in order. An empty list means the callback is
// never called, which differs from {false}, a single answer without a reward.
struct RewardedCase {
    const char* name;
    bool internet;
    long long freeMemoryMb;
    bool mediationReady;
    bool networkReady;
    const char* shownOn;  // "mediation", "network" or ""
    std::vector<bool> callbacks;
};

class RewardedRequests : public AdsManagerTest,
                         public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedRequests, RewardedGoesToTheFirstReadyNetworkOrAnswersFalse) {
    const RewardedCase& c = GetParam();
    Create();
    AdsTest::AnalyticsRecorders analytics;
    // ScriptedNetwork::Initialize records the call and reports nothing back, so the test sets this
    // flag by hand.
    manager->isMaxInitialized = true;
    SetInternet(c.internet);
    SetFreeMemoryMb(c.freeMemoryMb);
    mediation->rewardedLoaded = c.mediationReady;
    network->rewardedLoaded = c.networkReady;
    std::vector<bool> results;
    manager->ShowRewardedAd("revive", [&](bool ok) { results.push_back(ok); });
    const std::string shownOn = c.shownOn;
    EXPECT_EQ(mediation->Count("ShowRewardedAd revive"), shownOn == "mediation" ? 1 : 0);
    EXPECT_EQ(network->Count("ShowRewardedAd revive"), shownOn == "network" ? 1 : 0);
    ScriptedNetwork* shown = shownOn == "mediation" ? mediation
                             : shownOn == "network" ? network
                                                    : nullptr;
    if (shown) {
        EXPECT_FALSE(manager->canShowAppOpenAd);
        // Plays the network's part by answering the stored callback. This must stay behind the
        // check for a shown network: until one is asked, pendingReward is empty, and calling an
        // empty std::function throws.
        shown->pendingReward(true);
        const std::string net = shownOn == "mediation" ? "MaxAdNetwork" : "AdmobAdNetwork";
        EXPECT_EQ(analytics.DesignCount("ads_rewarded_shown:revive:" + net), 1);
    }
    EXPECT_EQ(results, c.callbacks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RewardedRequests,
    ::testing::Values(
        RewardedCase{"NoInternetNeverAnswers", false, 2048, true, true, "", {}},
        RewardedCase{"LowMemoryNeverAnswers", true, 100, true, true, "", {}},
        RewardedCase{"NothingLoadedAnswersFalseOnce", true, 2048, false, false, "", {false}},
        RewardedCase{"MediationFirst", true, 2048, true, true, "mediation", {true}},
        RewardedCase{"FallsBackToTheAdNetwork", true, 2048, false, true, "network", {true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsManagerTest, BannerLoopWaitsForTheAdNetworkAndALaterSceneAndPausesForTheMrec) {
    world.Scenes().Register("Loading", [] {});
    world.Scenes().Register("Gameplay", [] {});
    Engine::SceneManager::LoadScene(0);
    world.Step();
    SetFreeMemoryMb(300);  // ad network only: the wait starts at once
    Create();
    network->bannerLoaded = true;
    // Two conditions hold the banner back and are met one after the other: initComplete, then a
    // scene after the first. Each run of 15 s is longer than the refresh interval of about 10 s,
    // so a loop that ignored its condition would have shown a banner.
    world.RunFor(15);
    EXPECT_EQ(network->Count("ShowBanner"), 0);  // initComplete not yet set
    network->initComplete = true;
    world.RunFor(15);
    EXPECT_EQ(network->Count("ShowBanner"), 0);  // still the first scene
    Engine::SceneManager::LoadScene(1);
    world.Step();
    ASSERT_EQ(manager->GetGameObject().ActiveInHierarchy(), true);  // survived the load
    world.RunFor(1.1);
    EXPECT_EQ(network->Count("ShowBanner"), 1);
    EXPECT_EQ(network->Count("HideBanner"), 1);
    world.RunFor(10);
    EXPECT_EQ(network->Count("ShowBanner"), 2);

    network->mrecLoaded = true;
    manager->ShowMRec("result");
    EXPECT_EQ(network->Count("ShowMRec result"), 1);
    world.RunFor(25);
    EXPECT_EQ(network->Count("ShowBanner"), 2);  // refreshes skipped while the rectangle shows
    manager->HideMRec("result");
    EXPECT_EQ(network->Count("HideMRec"), 1);
    EXPECT_EQ(network->Count("ShowBanner"), 3);  // shown again at once
}

TEST_F(AdsManagerTest, InstanceFindsTheManagerWhenNoneIsSet) {
    Create();
    // With the pointer null, Instance has to find the live manager by itself. Once that object is
    // destroyed it must return null, not the old address.
    AdsManager::m_Instance = nullptr;
    EXPECT_EQ(AdsManager::Instance(), manager);
    Engine::DestroyImmediate(&manager->GetGameObject());
    EXPECT_EQ(AdsManager::Instance(), nullptr);
}

}  // namespace

namespace {

int LinesWith(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    for (const std::string& line : lines)
        n += line.find(text) != std::string::npos;
    return n;
}

// From its first frame the manager answers the engine's low-memory warning by dropping the
// content that nothing holds (read again when next needed); destroyed, it no longer listens.
TEST_F(AdsManagerTest, LowMemoryWarningUnloadsUnusedContentUntilTheManagerIsGone) {
    Gulpa::GameContent::Reset();
    Create();
    // inUse keeps its content referenced for the whole test, while the weak pointer does not keep
    // the boss model alive. That leaves the model as the one asset the warning may drop, hence the
    // count of 1 in the log line.
    const auto inUse = Gulpa::GameContent::Collectables();
    const std::weak_ptr<const Gulpa::BossModel> unused = Gulpa::GameContent::Boss();
    ASSERT_FALSE(unused.expired());

    SetFreeMemoryMb(40);
    world.RunFor(5.0);
    EXPECT_TRUE(unused.expired());
    EXPECT_EQ(Gulpa::GameContent::Collectables(), inUse);
    EXPECT_EQ(LinesWith(AllLogged(), "Low memory warning: 1 unused assets unloaded"), 1)
        << "one warning per crossing, not one per poll";

    Engine::DestroyImmediate(&manager->GetGameObject());
    EXPECT_EQ(world.LowMemory().SubscriberCount(), 0u);
    // Memory must rise before it drops again, because a warning comes once per crossing. Without
    // the rise the second drop would raise none, and the unchanged count would prove nothing about
    // the destroyed manager.
    SetFreeMemoryMb(2048);
    world.RunFor(3.0);
    SetFreeMemoryMb(40);
    world.RunFor(3.0);
    EXPECT_EQ(LinesWith(AllLogged(), "Low memory warning"), 1);
    Gulpa::GameContent::Reset();
}

}  // namespace

/*
 * Drives the ad network adapter against a simulated SDK inside a stepped test world. The fixture
 * fixes latency and fill so that outcomes and times are predictable, and single tests script
 * failures or change settings on top. Because the SDK reads some settings when it is made, a test
 * that changes those makes a new one before it creates the adapter. The tests then step frames
 * until a state is reached and check the adapter, the ad screen, the log and the time scale.
 */
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Ads/AdmobAdNetwork.h"
#include "AdsTestSupport.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Template.h"
#include "Engine/Resources/Settings.h"
#include "Engine/Time/Time.h"
#include "Kit/Events/EventManager.h"
#include "Platform/Ads/AdScreen.h"
#include "Platform/Ads/AdSettings.h"

using namespace std::chrono_literals;
using Gulpa::AdmobAdNetwork;
using Platform::AdKind;
using Platform::LoadOutcome;

namespace {

// Global because the close event is given a plain function. The fixture's constructor sets it back
// to zero, so counts do not carry over between tests.
int closes = 0;
void CountClose() {
    ++closes;
}

class AdmobAdNetworkTest : public AdsTest::AdsWorldTest {
protected:
    AdmobAdNetworkTest() {
        closes = 0;
        // Equal minimum and maximum latency makes each unscripted load take 0.1 s, and a fill of 1
        // with no failures makes it succeed.
        Engine::Settings::Set("Platform.AdNetwork.InitLatency", 0.1);
        Engine::Settings::Set("Platform.AdNetwork.Fill", 1.0);  // only scripted failures
        Engine::Settings::Set("Platform.AdNetwork.Failure", 0.0);
        Engine::Settings::Set("Platform.AdNetwork.LatencyMin", 0.1);
        Engine::Settings::Set("Platform.AdNetwork.LatencyMax", 0.1);
        Engine::Settings::Set("Platform.Ads.RewardedSeconds", 1.0);
        Engine::Settings::Set("Platform.Ads.AppOpenSeconds", 1.0);
        Engine::Settings::Set("Platform.Consent.FormSeconds", 0.5);
        Engine::Settings::Set("Platform.Consent.Latency", 0.1);
        // Made last, after the settings above are in place.
        sdk = std::make_shared<Platform::AdNetworkSdk>();
    }
    // Hands over whichever SDK the fixture holds at this moment, so a test that replaces sdk must
    // do so before calling this. The returned pointer is not owned by the test.
    AdmobAdNetwork* Create(bool admobOnly = false) {
        AdmobAdNetwork* made = nullptr;
        Engine::Template t{"AdNetwork", [&](Engine::GameObject& root) {
                               made = root.AddComponent<AdmobAdNetwork>();
                               made->Sdk = sdk;
                               made->isAdmobOnly = admobOnly;
                           }};
        Engine::Instantiate(t);
        return made;
    }
    // Waits for the SDK only. Advertisements may still be loading afterwards, so tests wait for
    // the one they need.
    void Start() {
        adapter = Create();
        adapter->Initialize();
        ASSERT_TRUE(RunUntil([&] { return adapter->SdkInitialized(); }));
    }
    // Steps frames for seconds, noting whether a full-screen card of this kind was on screen.
    bool SawFullScreen(Platform::ScreenAdKind kind, double seconds) {
        // Runs for the full time even after a sighting, so that the same time has passed for the
        // code that follows whether or not a card appeared.
        bool saw = false;
        const double end = Clock().Now() + seconds;
        while (Clock().Now() < end) {
            world.Step();
            const auto shown = Platform::AdScreen::FullScreen();
            saw = saw || (shown && shown->Kind == kind);
        }
        return saw;
    }

    AdsTest::AnalyticsRecorders analytics;
    std::shared_ptr<Platform::AdNetworkSdk> sdk;
    AdmobAdNetwork* adapter = nullptr;
};

TEST_F(AdmobAdNetworkTest, RewardedLoadFailuresRetryForEverWithCappedBackOff) {
    sdk->Simulation().ScriptLoads(AdKind::Rewarded,
                                  std::vector<LoadOutcome>(8, LoadOutcome::Fail()));
    Start();
    const auto changes = ChangeTimes([&] { return adapter->_retryRewardedAttempt; }, 400);
    // Each failure raises the counter and the final success clears it: nine changes, hence eight
    // gaps, one for each expected delay.
    ASSERT_EQ(changes.size(), 9u);  // eight failures, then the success resets the counter
    const std::vector<double> delays{2, 4, 8, 16, 32, 64, 64, 64};
    const auto gaps = Gaps(changes);
    for (std::size_t i = 0; i < delays.size(); ++i) {
        // The small tolerance below absorbs rounding. The 0.25 s above covers the load and the
        // frame steps, yet is far too small to hide a wrong delay.
        EXPECT_GE(gaps[i], delays[i] - 1e-6) << i;
        EXPECT_LE(gaps[i], delays[i] + 0.25) << i;  // the load itself takes 0.1 s
    }
    EXPECT_EQ(adapter->_retryRewardedAttempt, 0);
    EXPECT_TRUE(adapter->IsRewardedAdLoaded());
    int failedLines = 0;
    for (const auto& line : Logged(Engine::LogLevel::Error))
        failedLines += line.starts_with("Rewarded ad failed to load an ad with error : ");
    EXPECT_EQ(failedLines, 8);
}

// How far the wall clock is moved after the load, and whether the advertisement may still be shown
// then. A negative age moves the clock back.
struct FreshnessCase {
    std::chrono::minutes age;
    bool shown;
};

class AppOpenFreshness : public AdmobAdNetworkTest,
                         public ::testing::WithParamInterface<FreshnessCase> {};

TEST_P(AppOpenFreshness, AppOpenIsShownOnlyWithinFourHoursOfItsLoad) {
    Start();
    ASSERT_TRUE(RunUntil([&] { return adapter->appOpenAd != nullptr; }));
    // Kept so that a later change of the load time proves that a new advertisement arrived.
    const auto loadedAt = adapter->appOpenLoadTime;
    MoveWallClock(GetParam().age);
    EXPECT_EQ(adapter->IsAdAvailable(), GetParam().shown);
    adapter->ShowAppOpen();
    // The advertisement lasts 1 s, so watching for 0.5 s is enough to see it if it opens at all.
    EXPECT_EQ(SawFullScreen(Platform::ScreenAdKind::AppOpen, 0.5), GetParam().shown);
    if (!GetParam().shown) {
        adapter->LoadAppOpenAd();  // a stale one is replaced
        ASSERT_TRUE(RunUntil([&] { return adapter->appOpenLoadTime != loadedAt; }));
        EXPECT_TRUE(adapter->IsAdAvailable());
    }
}

// The first two cases pin the limit: four hours are 240 minutes, so 239 is still fresh and exactly
// 240 is already stale.
INSTANTIATE_TEST_SUITE_P(Ages, AppOpenFreshness,
                         ::testing::Values(FreshnessCase{239min, true},
                                           FreshnessCase{240min, false},
                                           // the clock set back a day: loaded "in the future"
                                           FreshnessCase{-24h, false},
                                           FreshnessCase{24h * 365, false}));

TEST_F(AdmobAdNetworkTest, AppOpenPausesTheGameAndASecondRequestWhileShowingDoesNothing) {
    Start();
    ASSERT_TRUE(RunUntil([&] { return adapter->appOpenAd != nullptr; }));
    adapter->ShowAppOpen();
    ASSERT_TRUE(RunUntil([&] { return adapter->isShowingAppOpenAd; }));
    // One more frame lets the pause reach the time scale before it is checked.
    world.Step();
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0001f);
    adapter->ShowAppOpen();  // a second foreground event
    // Shorter than the 1 s the advertisement lasts, so the first one must still be showing when
    // the checks run.
    world.RunFor(0.3);
    EXPECT_TRUE(adapter->isShowingAppOpenAd);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0001f);
    ASSERT_TRUE(RunUntil([&] { return !adapter->isShowingAppOpenAd; }, 5));
    world.Step();
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.f);
    ASSERT_TRUE(RunUntil([&] { return adapter->IsAdAvailable(); }));  // loaded again
}

TEST_F(AdmobAdNetworkTest, AppOpenThatNeverClosesIsTakenAsEndedAfterSixtyRealSeconds) {
    // With automatic closing off, the simulated advertisement stays open and only the adapter's
    // own guard can end the pause.
    Engine::Settings::Set("Platform.Ads.AutoClose", false);
    sdk = std::make_shared<Platform::AdNetworkSdk>();  // reads the setting when made
    Start();
    ASSERT_TRUE(RunUntil([&] { return adapter->appOpenAd != nullptr; }));
    adapter->ShowAppOpen();
    ASSERT_TRUE(RunUntil([&] { return adapter->isShowingAppOpenAd; }));
    const double openedAt = Clock().Now();
    // Stops half a second before the guard is due. The guard must count real time: at a time scale
    // of 0.0001, 60 s of game time would take 600,000 real seconds.
    world.RunFor(AdmobAdNetwork::kAppOpenGuardSeconds - 0.5);
    EXPECT_TRUE(adapter->isShowingAppOpenAd);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0001f);
    ASSERT_TRUE(RunUntil([&] { return !adapter->isShowingAppOpenAd; }, 1.0));
    EXPECT_NEAR(Clock().Now() - openedAt, AdmobAdNetwork::kAppOpenGuardSeconds, 0.1);
    world.Step();
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.f);
    int warnings = 0;
    for (const auto& line : Logged(Engine::LogLevel::Warning))
        warnings += line.starts_with("App open ad: no close reported within 60 s");
    EXPECT_EQ(warnings, 1);
    ASSERT_TRUE(RunUntil([&] { return adapter->IsAdAvailable(); }));  // loaded again

    // A close that comes after all ends nothing: the fresh advertisement is kept, not reloaded.
    const auto fresh = adapter->appOpenAd;
    // The first card is still on screen, as only the adapter gave up on it; closing it now
    // delivers the late close.
    ASSERT_TRUE(Platform::AdScreen::CloseFullScreen());
    world.RunFor(0.5);
    EXPECT_EQ(adapter->appOpenAd, fresh);
    EXPECT_FALSE(adapter->isShowingAppOpenAd);
}

TEST_F(AdmobAdNetworkTest, BannerRequestedBeforeItLoadsStaysHiddenUntilTheNextShow) {
    // The banner fills after 0.5 s instead of 0.1 s, so the first ShowBanner surely comes before
    // it has loaded.
    sdk->Simulation().ScriptLoads(AdKind::Banner, {LoadOutcome::Fill(0.5)});
    Start();
    adapter->ShowBanner();  // not loaded yet: a load, and nothing on screen
    EXPECT_TRUE(Platform::AdScreen::Banners().empty());
    ASSERT_TRUE(RunUntil([&] { return adapter->IsBannerAdLoaded(); }));
    EXPECT_TRUE(adapter->initComplete);
    // Gives a banner that showed itself after loading the time to appear.
    world.RunFor(0.5);
    EXPECT_TRUE(Platform::AdScreen::Banners().empty());
    adapter->ShowBanner();
    ASSERT_EQ(Platform::AdScreen::Banners().size(), 1u);
    EXPECT_EQ(Platform::AdScreen::Banners()[0].Source, "ad-network");
    // Just the call that put a banner on screen is counted, not the earlier one that found none
    // loaded.
    EXPECT_EQ(analytics.DesignCount("ads_banner_shown:AdmobAdNetwork"), 1);
    adapter->HideBanner();
    EXPECT_TRUE(Platform::AdScreen::Banners().empty());
}

TEST_F(AdmobAdNetworkTest, RewardClosesTheAdTwiceBeforeItsCallbackOnTheMainThread) {
    ZarnKit::Events::EventManager::OnAdmobAdClosed += ZarnKit::Events::Action<>(&CountClose);
    Start();
    ASSERT_TRUE(RunUntil([&] { return adapter->IsRewardedAdLoaded(); }));
    // Stores the close count at each callback, so comparing it with {2} checks both the order and
    // that the callback ran exactly once.
    std::vector<int> closesAtCallback;
    std::thread::id callbackThread;
    adapter->ShowRewardedAd("revive", [&](bool ok) {
        EXPECT_TRUE(ok);
        callbackThread = std::this_thread::get_id();
        closesAtCallback.push_back(closes);
    });
    // Stops at the first close, in the gap between the reward and the advertisement's own close,
    // where the callback must not have run yet.
    ASSERT_TRUE(RunUntil([&] { return closes > 0; }));
    EXPECT_EQ(closes, 1);  // fired at once with the reward
    EXPECT_TRUE(closesAtCallback.empty());
    world.RunFor(1);
    EXPECT_EQ(closesAtCallback, std::vector<int>{2});  // the ad's own close came first
    EXPECT_EQ(callbackThread, mainThread);
    EXPECT_EQ(closes, 2);
    ASSERT_TRUE(RunUntil([&] { return adapter->IsRewardedAdLoaded(); }));  // reloaded on close
    // Not ready: no show, and the callback is never called.
    adapter->_rewardedAd = nullptr;
    bool called = false;
    adapter->ShowRewardedAd("revive", [&](bool) { called = true; });
    // Twice the length of a rewarded advertisement, so a callback that was merely late would be
    // noticed.
    world.RunFor(2);
    EXPECT_FALSE(called);
}

// The first three flags set up the consent service; the last two say what must follow from them.
struct ConsentCase {
    const char* name;
    bool updateFails;
    bool formAvailable;
    bool formLoadFails;
    bool formShown;
    bool sdkStarted;
};

class ConsentFlow : public AdmobAdNetworkTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentFlow, AdNetworkAloneAsksForConsentBeforeItStarts) {
    const ConsentCase& c = GetParam();
    Engine::Settings::Set("Platform.Consent.UpdateFails", c.updateFails);
    Engine::Settings::Set("Platform.Consent.FormAvailable", c.formAvailable);
    Engine::Settings::Set("Platform.Consent.FormLoadFails", c.formLoadFails);
    // Replaces the fixture's SDK, which was made before these settings were changed.
    sdk = std::make_shared<Platform::AdNetworkSdk>();  // reads the consent settings
    adapter = Create(true);
    adapter->Initialize();
    // Three seconds are ample for a form that needs 0.1 s of latency per step and stays open for
    // 0.5 s.
    EXPECT_EQ(SawFullScreen(Platform::ScreenAdKind::ConsentForm, 3), c.formShown);
    world.RunFor(2);
    EXPECT_EQ(adapter->SdkInitialized(), c.sdkStarted);
    EXPECT_EQ(sdk->IsInitialized(), c.sdkStarted);
    // The request is checked in all the branches, as it has to carry the test settings even when
    // the update fails.
    const auto request = sdk->Consent().LastRequest();
    EXPECT_TRUE(request.DebugGeographyEea);
    EXPECT_EQ(request.TestDeviceHashedIds,
              std::vector<std::string>{Platform::ReadAdNetworkSettings().TestDeviceId});
    if (c.sdkStarted) {
        EXPECT_EQ(sdk->TestDeviceIds(), request.TestDeviceHashedIds);
        // Consent is now obtained: another start in this run initialises without a form.
        AdmobAdNetwork* again = Create(true);
        again->Initialize();
        EXPECT_FALSE(SawFullScreen(Platform::ScreenAdKind::ConsentForm, 2));
        EXPECT_TRUE(again->SdkInitialized());
    }
    if (!c.sdkStarted) {
        // Without consent the SDK stays off, so none of these formats may have loaded, even after
        // 5 s.
        EXPECT_FALSE(adapter->IsBannerAdLoaded() || adapter->IsInterstitialAdLoaded() ||
                     adapter->IsRewardedAdLoaded());
    }
}

// Only an answered form starts the SDK. A failed update, no available form and a form that fails
// to load each leave it off, so no branch counts silence as consent.
INSTANTIATE_TEST_SUITE_P(
    Branches, ConsentFlow,
    ::testing::Values(ConsentCase{"FormAnswered", false, true, false, true, true},
                      ConsentCase{"UpdateFails", true, true, false, false, false},
                      ConsentCase{"NoFormAvailable", false, false, false, false, false},
                      ConsentCase{"FormFailsToLoad", false, true, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdmobAdNetworkTest, WithTheMediationNetworkTheSdkStartsWithoutConsent) {
    adapter = Create(false);
    adapter->Initialize();
    // The same steps with admobOnly false: no form within a second, although the simulated consent
    // has not been obtained.
    EXPECT_FALSE(SawFullScreen(Platform::ScreenAdKind::ConsentForm, 1));
    EXPECT_TRUE(adapter->SdkInitialized());
}

TEST_F(AdmobAdNetworkTest, MalformedSettingMakesTheNetworkUnavailableWithoutLeakingValues) {
    // Only the interstitial unit is malformed, yet the checks below expect the SDK not to start
    // and rewarded advertisements to stay unavailable too.
    Engine::Settings::Set("Platform.AdNetwork.InterstitialUnit", "net-pub-12/34");
    adapter = Create();
    adapter->Initialize();
    world.RunFor(5);
    // The warning has to name the setting's key, so that it can be corrected without its value
    // being printed.
    bool named = false;
    for (const auto& line : Logged(Engine::LogLevel::Warning))
        named = named || line.find("Platform.AdNetwork.InterstitialUnit") != std::string::npos;
    EXPECT_TRUE(named);
    EXPECT_FALSE(adapter->SdkInitialized());
    EXPECT_FALSE(adapter->IsRewardedAdLoaded());
    const auto s = Platform::ReadAdNetworkSettings();
    // Covers the malformed value as well as the well-formed ones read beside it.
    ExpectNotLogged({s.BannerUnit, s.RewardedUnit, s.AppOpenUnit, s.TestDeviceId, "net-pub-12/34"});
}

}  // namespace

/*
 * Tests the mediation adapter against a simulated SDK with fixed latencies and scripted load
 * failures. Create wires the adapter to a new SDK, and Start also initialises it and waits until
 * that is complete; tests that script loads use Create, because the script must be in place before
 * Initialize. SDK events arrive on a worker thread, while the adapter changes its state and calls
 * the game back on the main thread. Several tests add a handler of their own to see what the
 * worker left behind.
 */
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Ads/CorvokitAdNetwork.h"
#include "AdsTestSupport.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Template.h"
#include "Engine/Resources/Settings.h"
#include "Platform/Ads/AdScreen.h"
#include "Platform/Ads/AdSettings.h"

using Gulpa::CorvokitAdNetwork;
using Platform::AdKind;
using Platform::LoadOutcome;

namespace {

class CorvokitAdNetworkTest : public AdsTest::AdsWorldTest {
protected:
    CorvokitAdNetworkTest() {
        // Equal minimum and maximum latencies and a fill rate of 1 make each run repeatable: a
        // load succeeds after 0.1 s unless the test scripts another outcome.
        Engine::Settings::Set("Platform.Mediation.InitLatency", 0.1);
        Engine::Settings::Set("Platform.Mediation.Fill", 1.0);  // only scripted failures
        Engine::Settings::Set("Platform.Mediation.Failure", 0.0);
        Engine::Settings::Set("Platform.Mediation.LatencyMin", 0.1);
        Engine::Settings::Set("Platform.Mediation.LatencyMax", 0.1);
        Engine::Settings::Set("Platform.Ads.InterstitialSeconds", 1.0);
        Engine::Settings::Set("Platform.Ads.RewardedSeconds", 1.0);
    }
    void Create() {
        sdk = std::make_shared<Platform::MediationSdk>();
        Engine::Template t{"Mediation", [&](Engine::GameObject& root) {
                               adapter = root.AddComponent<CorvokitAdNetwork>();
                               adapter->Sdk = sdk;
                           }};
        Engine::Instantiate(t);
    }
    void Start() {
        Create();
        adapter->Initialize();
        ASSERT_TRUE(RunUntil([&] { return adapter->MaxInitComplete(); }));
    }

    AdsTest::AnalyticsRecorders analytics;
    std::shared_ptr<Platform::MediationSdk> sdk;
    CorvokitAdNetwork* adapter = nullptr;
};

void ExpectGaps(const std::vector<double>& gaps, const std::vector<double>& delays) {
    ASSERT_EQ(gaps.size(), delays.size());
    for (std::size_t i = 0; i < gaps.size(); ++i) {
        EXPECT_GE(gaps[i], delays[i] - 1e-6) << "retry " << i + 1;
        EXPECT_LE(gaps[i], delays[i] + 0.1) << "retry " << i + 1;
    }
}

// The delay doubles with each failure, from 2 s to 64 s. Seven counted failures leave six gaps,
// 126 s in total, so 500 s leaves ample time for a retry that should not come. Such a ninth load
// would find the script used up and be filled, which the last check would notice.
TEST_F(CorvokitAdNetworkTest, FailedLoadsBackOffAndStopAfterTheEighthFailure) {
    Create();
    sdk->Simulation().ScriptLoads(AdKind::Interstitial,
                                  std::vector<LoadOutcome>(8, LoadOutcome::Fail()));
    adapter->Initialize();
    const auto changes = ChangeTimes([&] { return adapter->interAdRetryAttempt; }, 500);
    ASSERT_EQ(changes.size(), 7u);  // the eighth failure no longer counts nor retries
    ExpectGaps(Gaps(changes), {2, 4, 8, 16, 32, 64});
    EXPECT_EQ(adapter->interAdRetryAttempt, 7);
    EXPECT_FALSE(adapter->IsInterstitialAdLoaded());
}

TEST_F(CorvokitAdNetworkTest, ASuccessResetsTheBackOffAndAClosedAdAsksForTheNext) {
    Create();
    sdk->Simulation().ScriptLoads(AdKind::Interstitial,
                                  {LoadOutcome::Fail(), LoadOutcome::Fill(), LoadOutcome::Fail()});
    adapter->Initialize();
    ASSERT_TRUE(RunUntil([&] { return adapter->IsInterstitialAdLoaded(); }));
    EXPECT_EQ(adapter->interAdRetryAttempt, 0);
    adapter->ShowInterstitial("monster_fight");
    // Closed after its second: the next load fails and is retried after 2 s again.
    const auto changes = ChangeTimes([&] { return adapter->interAdRetryAttempt; }, 10);
    ASSERT_EQ(changes.size(), 2u);
    ExpectGaps(Gaps(changes), {2});
    EXPECT_TRUE(adapter->IsInterstitialAdLoaded());
}

TEST_F(CorvokitAdNetworkTest, RewardIsDeliveredOnTheMainThreadToTheCallbackPendingThen) {
    Start();
    ASSERT_TRUE(RunUntil([&] { return adapter->IsRewardedAdLoaded(); }));
    // The defaults are the opposite of what the test expects, so a handler that never ran cannot
    // pass.
    struct Seen {
        bool onWorker = false;
        bool flagSet = false;
        bool callbackAlreadyRan = true;
    };
    auto seen = std::make_shared<Seen>();
    std::atomic<bool> received{false};
    std::vector<std::string> results;
    std::thread::id callbackThread;
    const auto main = mainThread;
    // Added after the adapter's handler: sees the state the worker left behind.
    sdk->Events().Rewarded.RewardReceived.Add(
        [&, seen, main](const std::string&, const Platform::Reward&, const auto&) {
            seen->onWorker = std::this_thread::get_id() != main;
            seen->flagSet = adapter->RewardVideoFlag();
            seen->callbackAlreadyRan = !results.empty();
            // Stored last: the atomic write makes the plain fields above visible to the main
            // thread once it reads true.
            received = true;
        });
    adapter->ShowRewardedAd("revive", [&](bool ok) { results.push_back(ok ? "first" : "no"); });
    ASSERT_TRUE(RunUntil([&] { return received.load(); }));
    EXPECT_TRUE(seen->onWorker);
    EXPECT_TRUE(seen->flagSet);
    EXPECT_FALSE(seen->callbackAlreadyRan);
    // A new request within the 0.25 s replaces the callback that will be called.
    adapter->ShowRewardedAd("boost", [&](bool ok) {
        callbackThread = std::this_thread::get_id();
        results.push_back(ok ? "second" : "no");
    });
    // The two runs, 0.2 s and then 0.3 s in total, lie on either side of the 0.25 s delay. The
    // callback is looked up when the delay ends, so the reward earned for the first request goes
    // to the second.
    world.RunFor(0.2);
    EXPECT_TRUE(results.empty());
    world.RunFor(0.1);
    EXPECT_EQ(results, std::vector<std::string>{"second"});
    EXPECT_EQ(callbackThread, mainThread);
    EXPECT_FALSE(adapter->RewardVideoFlag());
    world.RunFor(3);
    EXPECT_EQ(results.size(), 1u);  // never again, never with false
}

TEST_F(CorvokitAdNetworkTest, BannerStateChangesOnlyOnTheMainThread) {
    Start();
    struct Seen {
        bool onWorker = false;
        bool loadedThen = true;
        bool initCompleteThen = true;
    };
    auto seen = std::make_shared<Seen>();
    std::atomic<bool> arrived{false};
    const auto main = mainThread;
    sdk->Events().Banner.Loaded.Add([&, seen, main](const std::string&, const auto&) {
        seen->onWorker = std::this_thread::get_id() != main;
        seen->loadedThen = adapter->isBannerLoaded;
        seen->initCompleteThen = adapter->initComplete;
        arrived = true;
    });
    // RunUntil tests its condition between whole frames, so when it returns the main-thread stage
    // of the frame in which the event arrived has already run.
    ASSERT_TRUE(RunUntil([&] { return arrived.load(); }));
    EXPECT_TRUE(seen->onWorker);
    EXPECT_FALSE(seen->loadedThen);  // the adapter's handler had only posted
    EXPECT_FALSE(seen->initCompleteThen);
    EXPECT_TRUE(adapter->isBannerLoaded);  // set at that frame's main-thread stage
    EXPECT_TRUE(adapter->initComplete);
    EXPECT_TRUE(adapter->IsBannerAdLoaded());
    EXPECT_EQ(sdk->BannerBackgroundColor(adapter->bannerAdUnitId), (Engine::Color{1, 1, 1, 0}));
}

TEST_F(CorvokitAdNetworkTest, MediumRectangleShowsOnceAndThereIsNoAppOpen) {
    Start();
    adapter->HideMRec();  // nothing shown: nothing happens
    EXPECT_FALSE(adapter->isMRecShowing);
    // The second call finds the rectangle already showing and must not send the analytics event
    // again, hence a count of 1.
    adapter->ShowMRec("result");
    adapter->ShowMRec("result");
    EXPECT_TRUE(adapter->isMRecShowing);
    int shown = 0;
    for (const auto& e : analytics.custom.Log().Recorded())
        shown += e.Name == "ads_mrec_shown";
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(analytics.DesignCount("ads_mrec_shown:result: MaxAdNetwork"), 1);
    EXPECT_FALSE(adapter->IsMrecAdLoaded());
    adapter->ShowAppOpen();
    world.RunFor(1);
    EXPECT_FALSE(Platform::AdScreen::FullScreen().has_value());
}

TEST_F(CorvokitAdNetworkTest, MalformedSettingMakesTheNetworkUnavailableWithoutLeakingValues) {
    Engine::Settings::Set("Platform.Mediation.RewardedUnit", "not-a-unit-id");
    Create();
    adapter->Initialize();
    // Initialisation takes 0.1 s when the settings are valid, so after 10 s an SDK that is still
    // not initialised was never started.
    world.RunFor(10);
    bool named = false;
    for (const auto& line : Logged(Engine::LogLevel::Warning))
        named = named || line.find("Platform.Mediation.RewardedUnit") != std::string::npos;
    EXPECT_TRUE(named);
    EXPECT_FALSE(sdk->IsInitialized());
    EXPECT_FALSE(adapter->IsInterstitialAdLoaded());
    EXPECT_FALSE(adapter->IsRewardedAdLoaded());
    EXPECT_FALSE(adapter->IsBannerAdLoaded());
    // The warning may name the setting's key but not its value, so the configured values are read
    // here and searched for in the whole log.
    const auto settings = Platform::ReadMediationSettings();
    ExpectNotLogged(
        {settings.SdkKey, settings.InterstitialUnit, settings.BannerUnit, "not-a-unit-id"});
}

}  // namespace

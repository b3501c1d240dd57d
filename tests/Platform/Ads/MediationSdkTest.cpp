/*
 * Takes the mediation SDK through its key, initialisation, loads and shows, where advertisements
 * are named by unit id and events for all units of a kind come through one shared object. The
 * fixture hooks those events to a list of short words, and the tests compare the list, or its
 * tail, after running simulated time forward. Load results come from a script if there is one and
 * otherwise from random draws governed by fill and failure rates. The key has to be set before
 * initialisation, and an advertisement has to be loaded before it can be shown.
 */
#include <string>
#include <vector>

#include "Engine/Random/Random.h"
#include "Platform/Ads/AdSettings.h"
#include "Platform/Ads/MediationSdk.h"
#include "Platform/PlatformFixture.h"

using namespace Platform;
using Result = LoadOutcome::Result;

namespace {

// A mediation SDK with the built-in settings, initialised, whose events are noted as they come.
class MediationSdkTest : public PlatformTest::StandInTest {
protected:
    // Builds a new SDK on every call, replacing the one before it, so settings changed earlier
    // apply to it. The handlers are added before Initialize is called, so that its result is not
    // missed.
    void Make() {
        sdk = std::make_unique<MediationSdk>();
        MediationEvents& e = sdk->Events();
        e.Initialized.Add([this](const MediationConfiguration& c) {
            arrivals.Add(c.Success ? "initialized" : "initialization failed");
        });
        // Both full-screen kinds share one set of events. The reward event is hooked for
        // interstitials too, so a reward sent by mistake would show up as an extra entry.
        for (auto* fs : {&e.Interstitial, &e.Rewarded}) {
            fs->Loaded.Add([this](const std::string&, const MediationAdInfo& i) {
                arrivals.Add("loaded " + i.Format);
            });
            fs->LoadFailed.Add([this](const std::string&, const AdError& err) {
                arrivals.Add("load failed " + std::to_string(err.Code));
            });
            fs->Displayed.Add([this](const std::string&, const MediationAdInfo& i) {
                arrivals.Add("displayed " + i.Placement);
            });
            fs->DisplayFailed.Add(
                [this](const std::string&, const AdError& err, const MediationAdInfo&) {
                    arrivals.Add("display failed " + std::to_string(err.Code));
                });
            // to_string prints six decimals, which is why a revenue of 0.012 is expected as "paid
            // 0.012000".
            fs->RevenuePaid.Add([this](const std::string&, const MediationAdInfo& i) {
                arrivals.Add("paid " + std::to_string(i.Revenue));
            });
            fs->Hidden.Add(
                [this](const std::string&, const MediationAdInfo&) { arrivals.Add("hidden"); });
            fs->RewardReceived.Add(
                [this](const std::string&, const Reward& r, const MediationAdInfo&) {
                    arrivals.Add("reward " + std::to_string(r.Amount));
                });
        }
        e.Banner.Loaded.Add(
            [this](const std::string&, const MediationAdInfo&) { arrivals.Add("banner loaded"); });
        e.Banner.LoadFailed.Add(
            [this](const std::string&, const AdError&) { arrivals.Add("banner load failed"); });
        e.Banner.RevenuePaid.Add(
            [this](const std::string&, const MediationAdInfo&) { arrivals.Add("banner paid"); });
    }
    // The list has to be empty on entry, because the check at the end expects a single entry. A
    // failing ASSERT here leaves only this helper, and the test body goes on.
    void MakeInitialised() {
        Make();
        settings = ReadMediationSettings();
        sdk->SetSdkKey(settings.SdkKey);
        sdk->Initialize();
        world.RunFor(1.0);  // InitLatency 0.8
        ASSERT_EQ(arrivals.Items(), std::vector<std::string>{"initialized"});
    }
    // Gives the entries from the given position on. A position past the end yields an empty list
    // instead of an invalid iterator.
    std::vector<std::string> Since(std::size_t first) const {
        auto items = arrivals.Items();
        return {items.begin() + static_cast<std::ptrdiff_t>(std::min(first, items.size())),
                items.end()};
    }

    PlatformTest::Arrivals arrivals;
    // Held by pointer so that a test can change settings first and can build several in turn.
    // Being declared after arrivals, it is destroyed before the list its handlers write to.
    std::unique_ptr<MediationSdk> sdk;
    MediationSettings settings;
};

TEST_F(MediationSdkTest, EventsArriveOnTheWorkerInOrderAfterTheirLatency) {
    MakeInitialised();
    sdk->Simulation().ScriptLoads(AdKind::Interstitial, {LoadOutcome::Fill(0.3)});
    sdk->LoadInterstitial(settings.InterstitialUnit);
    // Just short of the scripted 0.3 s; the next wait brings the total to 0.32 s.
    world.RunFor(0.28);
    EXPECT_FALSE(sdk->IsInterstitialReady(settings.InterstitialUnit));
    world.RunFor(0.04);
    EXPECT_TRUE(sdk->IsInterstitialReady(settings.InterstitialUnit));
    sdk->ShowInterstitial(settings.InterstitialUnit, "monster_fight");
    EXPECT_FALSE(sdk->IsInterstitialReady(settings.InterstitialUnit));  // used up
    world.RunFor(6.0);  // 5 s on screen, then it closes itself
    // The payment belongs to the display and so comes right after it, before the card closes.
    EXPECT_EQ(Since(1), (std::vector<std::string>{"loaded Interstitial", "displayed monster_fight",
                                                  "paid 0.012000", "hidden"}));
    EXPECT_FALSE(arrivals.AnyOnMainThread());
    EXPECT_FALSE(AdScreen::FullScreen());
}

TEST_F(MediationSdkTest, LoadAnswersFollowTheScriptOrTheSettings) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, double>> settings;
        std::vector<LoadOutcome> script;
        std::string expected;  // of each of three loads
    };
    // A script decides the answer whatever the rates are. Without one, the rates 0 and 1 leave
    // nothing to chance, and a rate for the kind itself wins over the general one: Rewarded at 0
    // gets no fill although the general rate is 1.
    const std::vector<Case> cases = {
        {"scripted fill",
         {},
         {LoadOutcome::Fill(), LoadOutcome::Fill(), LoadOutcome::Fill()},
         "loaded Rewarded"},
        {"scripted no fill",
         {},
         std::vector<LoadOutcome>(3, LoadOutcome::NoFill()),
         "load failed 204"},
        {"scripted failure",
         {},
         std::vector<LoadOutcome>(3, LoadOutcome::Fail()),
         "load failed -1009"},
        {"fill rate 0",
         {{"Platform.Mediation.Fill", 0.0}, {"Platform.Mediation.Failure", 0.0}},
         {},
         "load failed 204"},
        {"fill rate 1",
         {{"Platform.Mediation.Fill", 1.0}, {"Platform.Mediation.Failure", 0.0}},
         {},
         "loaded Rewarded"},
        {"kind's own fill rate",
         {{"Platform.Mediation.Fill", 1.0},
          {"Platform.Mediation.Fill.Rewarded", 0.0},
          {"Platform.Mediation.Failure", 0.0}},
         {},
         "load failed 204"},
        {"failure rate 1", {{"Platform.Mediation.Failure", 1.0}}, {}, "load failed -1009"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the rates of the case before, which would otherwise carry over into this one.
        Engine::Settings::Reset();
        for (const auto& [key, value] : c.settings)
            Engine::Settings::Set(key, value);
        // MakeInitialised accepts nothing but its own entry in the list.
        arrivals.Clear();
        MakeInitialised();
        sdk->Simulation().ScriptLoads(AdKind::Rewarded, c.script);
        for (int i = 0; i < 3; ++i) {
            sdk->LoadRewarded(settings.RewardedUnit);
            world.RunFor(2.0);  // LatencyMax 1.5
            // Shows a loaded advertisement to use it up, so that the next pass starts with none
            // ready. The 20 s are longer than a rewarded advertisement runs.
            if (sdk->IsRewardedReady(settings.RewardedUnit)) {
                sdk->ShowRewarded(settings.RewardedUnit, "p");
                world.RunFor(20.0);
            }
        }
        std::vector<std::string> loads;
        // The prefix matches "loaded" as well as "load failed" and leaves out the entries of the
        // showing.
        for (const std::string& item : Since(1))
            if (item.starts_with("load"))
                loads.push_back(item);
        EXPECT_EQ(loads, std::vector<std::string>(3, c.expected));
    }
}

TEST_F(MediationSdkTest, RequestsThatCannotBeServed) {
    Make();
    sdk->LoadInterstitial("0123456789abcdef");  // before initialisation
    world.RunFor(0.1);
    EXPECT_EQ(Since(0), std::vector<std::string>{"load failed -1"});

    sdk->SetSdkKey(ReadMediationSettings().SdkKey);
    sdk->Initialize();
    world.RunFor(1.0);
    sdk->LoadInterstitial("not a unit");
    sdk->ShowInterstitial("0123456789abcdef", "p");  // nothing loaded
    world.RunFor(0.1);
    // Code -2 answers the malformed unit and -24 the show without a loaded advertisement. Both
    // requests are answered by events, like any other.
    EXPECT_EQ(Since(1),
              (std::vector<std::string>{"initialized", "load failed -2", "display failed -24"}));
}

TEST_F(MediationSdkTest, AMalformedKeySettingIsNamedAndInitialisationFails) {
    Engine::Settings::Set("Platform.Mediation.SdkKey", "short-key-value");
    Make();
    settings = ReadMediationSettings();
    EXPECT_FALSE(settings.Valid);
    sdk->SetSdkKey(settings.SdkKey);
    sdk->Initialize();
    world.RunFor(1.0);
    // After a failed initialisation a load is answered with -1, the same code as before any
    // initialisation.
    sdk->LoadRewarded(settings.RewardedUnit);
    world.RunFor(0.1);
    EXPECT_EQ(Since(0), (std::vector<std::string>{"initialization failed", "load failed -1"}));
    const auto warnings = Logged(Engine::LogLevel::Warning);
    // Reading the settings gives the one warning; passing the bad key on and initialising with it
    // add no second one.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'Platform.Mediation.SdkKey'"), std::string::npos);
    // The value of the key must not appear in any logged line, whatever its level.
    for (const std::string& line : AllLogged())
        EXPECT_EQ(line.find("short-key-value"), std::string::npos) << line;
}

TEST_F(MediationSdkTest, TheFullScreenCardCountsDownAndClosesWhenAllowed) {
    MakeInitialised();
    // One fill for each half of the test: the card closed early and the card run to its end.
    sdk->Simulation().ScriptLoads(AdKind::Rewarded,
                                  {LoadOutcome::Fill(0.1), LoadOutcome::Fill(0.1)});
    sdk->LoadRewarded(settings.RewardedUnit);
    world.RunFor(0.2);
    sdk->ShowRewarded(settings.RewardedUnit, "revive");
    world.RunFor(1.0);
    auto card = AdScreen::FullScreen();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->Kind, ScreenAdKind::Rewarded);
    EXPECT_EQ(card->Source, "mediation");
    EXPECT_EQ(card->Placement, "revive");
    // One of the 15 seconds has passed. The tolerance allows for time moving in whole frames.
    EXPECT_NEAR(card->TimeLeft, 14.0, 0.03);
    EXPECT_FALSE(card->Closable);  // the rewarded skip delay is 5 s
    EXPECT_FALSE(AdScreen::CloseFullScreen());
    // Brings the time on screen to 5.5 s, past the skip delay.
    world.RunFor(4.5);
    EXPECT_TRUE(AdScreen::FullScreen()->Closable);
    EXPECT_TRUE(AdScreen::CloseFullScreen());  // closed early: no reward
    world.RunFor(0.1);
    // Skips "initialized" and "loaded". Closing early costs the reward but not the payment, which
    // came with the display.
    EXPECT_EQ(Since(2), (std::vector<std::string>{"displayed revive", "paid 0.025000", "hidden"}));

    // Run to its end: the reward comes before the close.
    sdk->LoadRewarded(settings.RewardedUnit);
    world.RunFor(0.2);
    sdk->ShowRewarded(settings.RewardedUnit, "revive");
    world.RunFor(16.0);
    // Six entries come before these: the two skipped above, the three of the first showing and the
    // second "loaded".
    EXPECT_EQ(Since(6), (std::vector<std::string>{"displayed revive", "paid 0.025000", "reward 1",
                                                  "hidden"}));
}

TEST_F(MediationSdkTest, OnlyOneFullScreenAdvertisementAtATime) {
    MakeInitialised();
    sdk->Simulation().ScriptLoads(AdKind::Interstitial, {LoadOutcome::Fill(0.1)});
    sdk->Simulation().ScriptLoads(AdKind::Rewarded, {LoadOutcome::Fill(0.1)});
    // Scripts the next show of this kind: true lets it succeed, and false, used further down,
    // makes it fail.
    sdk->Simulation().ScriptShows(AdKind::Interstitial, {true});
    sdk->LoadInterstitial(settings.InterstitialUnit);
    sdk->LoadRewarded(settings.RewardedUnit);
    world.RunFor(0.2);
    sdk->ShowInterstitial(settings.InterstitialUnit, "a");
    sdk->ShowRewarded(settings.RewardedUnit, "b");
    world.RunFor(0.1);
    // The first three entries are "initialized" and the two loads. Code -25 refuses a show while
    // another card is up.
    EXPECT_EQ(Since(3),
              (std::vector<std::string>{"displayed a", "paid 0.012000", "display failed -25"}));
    EXPECT_TRUE(sdk->IsRewardedReady(settings.RewardedUnit));  // kept for later

    // Outlasts the 5 s interstitial, so the screen is free and the next failure can come only from
    // the script.
    world.RunFor(6.0);
    sdk->Simulation().ScriptShows(AdKind::Rewarded, {false});
    sdk->ShowRewarded(settings.RewardedUnit, "b");
    world.RunFor(0.1);
    // Code -23 is a show that failed by itself, unlike -25 for an occupied screen.
    EXPECT_EQ(arrivals.Items().back(), "display failed -23");
}

TEST_F(MediationSdkTest, BannersLoadByThemselvesRetryAndPayWhenShown) {
    MakeInitialised();
    // The first load fails on purpose, so the banner can appear only through its own retry; the
    // test never asks for another load.
    sdk->Simulation().ScriptLoads(AdKind::Banner,
                                  {LoadOutcome::NoFill(0.2), LoadOutcome::Fill(0.2)});
    sdk->CreateBanner(settings.BannerUnit, ViewPosition::Bottom);
    sdk->SetBannerBackgroundColor(settings.BannerUnit, {1.f, 1.f, 1.f, 0.f});
    world.RunFor(0.3);
    EXPECT_EQ(Since(1), std::vector<std::string>{"banner load failed"});
    // The failure came at 0.2 s and this wait ends at 15.5 s, which leaves 15.3 s for the retry
    // delay and the second load of 0.2 s.
    world.RunFor(15.2);  // BannerRetrySeconds, then the load
    EXPECT_EQ(Since(2), std::vector<std::string>{"banner loaded"});
    EXPECT_TRUE(AdScreen::Banners().empty());  // created hidden
    sdk->ShowBanner(settings.BannerUnit);
    sdk->ShowBanner(settings.BannerUnit);  // already visible: no second impression
    world.RunFor(0.1);
    // The payment comes with the first showing and not with the load, since the banner was still
    // hidden when it loaded.
    EXPECT_EQ(Since(3), std::vector<std::string>{"banner paid"});
    ASSERT_EQ(AdScreen::Banners().size(), 1u);
    EXPECT_EQ(AdScreen::Banners()[0].Position, ViewPosition::Bottom);
    EXPECT_EQ(sdk->BannerBackgroundColor(settings.BannerUnit), (Engine::Color{1.f, 1.f, 1.f, 0.f}));
    sdk->HideBanner(settings.BannerUnit);
    EXPECT_TRUE(AdScreen::Banners().empty());
}

TEST_F(MediationSdkTest, ARunWithTheSameSeedAnswersTheSame) {
    // An even chance, so that both results are likely to turn up in one run.
    Engine::Settings::Set("Platform.Mediation.Fill", 0.5);
    auto run = [&] {
        // The seed is set before the SDK is built and loads anything, so both runs draw the same
        // numbers from the start.
        Engine::Random::InitState(42);
        arrivals.Clear();
        MakeInitialised();
        for (int i = 0; i < 12; ++i) {
            sdk->LoadInterstitial(settings.InterstitialUnit);
            world.RunFor(2.0);
            // Uses the advertisement up and waits until it has closed, so that each load begins
            // from the same state.
            if (sdk->IsInterstitialReady(settings.InterstitialUnit)) {
                sdk->ShowInterstitial(settings.InterstitialUnit, "p");
                world.RunFor(6.0);
            }
        }
        return arrivals.Items();
    };
    const auto first = run();
    EXPECT_EQ(run(), first);
    // Without these two checks, runs with nothing but one kind of answer would be equal too and
    // would prove little about the seed.
    EXPECT_NE(std::count(first.begin(), first.end(), "load failed 204"), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), "loaded Interstitial"), 0);
}

}  // namespace

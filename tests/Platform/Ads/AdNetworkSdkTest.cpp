/*
 * Takes the ad network SDK through initialisation, loading, showing and consent, and checks which
 * callbacks arrive and in what order. Answers come after a simulated delay, so the tests start a
 * request, run the world forward and only then look. The callbacks add short words to one shared
 * list, which is read whole or from a given entry on. Scripted outcomes fix how the next loads of
 * a kind end, and AdScreen tells what is on screen at that moment. Full-screen loads succeed only
 * once initialisation has finished.
 */
#include <string>
#include <vector>

#include "Platform/Ads/AdNetworkSdk.h"
#include "Platform/Ads/AdSettings.h"
#include "Platform/PlatformFixture.h"

using namespace Platform;

namespace {

class AdNetworkSdkTest : public PlatformTest::StandInTest {
protected:
    // The fixture's settings and SDK exist before a test body starts. Tests that change the
    // currency, auto-close or consent settings therefore build an SDK of their own afterwards.
    AdNetworkSdkTest() { settings = ReadAdNetworkSettings(); }

    // Adds one entry to arrivals, which later checks have to count or skip.
    void Initialise() {
        sdk.Initialize([this](const InitializationStatus& s) {
            arrivals.Add(s.Ready ? "initialized" : "not ready");
        });
        world.RunFor(0.6);  // InitLatency 0.5
    }
    // Loads one full-screen advertisement of a kind and keeps what comes back.
    std::shared_ptr<FullScreenAd> Load(AdKind kind, const std::string& unit) {
        std::shared_ptr<FullScreenAd> loaded;
        // The callback writes to a local by reference, so it has to run before Load returns. The
        // wait below is longer than the largest latency for that reason.
        auto done = [this, &loaded](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> e) {
            // A missing advertisement must come with an error, because the error is read without a
            // check.
            arrivals.Add(ad ? "loaded" : "load failed " + std::to_string(e->Code));
            loaded = std::move(ad);
        };
        if (kind == AdKind::Interstitial)
            sdk.LoadInterstitial(unit, done);
        if (kind == AdKind::Rewarded)
            sdk.LoadRewarded(unit, done);
        if (kind == AdKind::AppOpen)
            sdk.LoadAppOpen(unit, done);
        world.RunFor(2.1);  // LatencyMax 2
        return loaded;
    }
    // Has to be called before Show, so that the handlers are in place when the events of the
    // showing are raised.
    void Watch(FullScreenAd& ad) {
        ad.Opened.Add([this] { arrivals.Add("opened"); });
        ad.Paid.Add([this](const AdValue& v) {
            arrivals.Add("paid " + std::to_string(v.ValueMicros) + " " + v.CurrencyCode);
        });
        ad.Closed.Add([this] { arrivals.Add("closed"); });
        ad.FailedToShow.Add(
            [this](const AdError& e) { arrivals.Add("failed to show " + std::to_string(e.Code)); });
    }
    std::vector<std::string> Since(std::size_t first) const {
        // Works on one copy, so both iterators belong to the same vector. A start beyond the end
        // is clamped: with 3 entries, Since(5) is empty.
        auto items = arrivals.Items();
        return {items.begin() + static_cast<std::ptrdiff_t>(std::min(first, items.size())),
                items.end()};
    }

    // The handlers write into this list, so it is declared before sdk and is therefore destroyed
    // after it.
    PlatformTest::Arrivals arrivals;
    AdNetworkSettings settings;
    AdNetworkSdk sdk;
};

TEST_F(AdNetworkSdkTest, LoadsFailBeforeInitialisationAndForMalformedUnits) {
    EXPECT_FALSE(Load(AdKind::Interstitial, settings.InterstitialUnit));
    Initialise();
    EXPECT_FALSE(Load(AdKind::Rewarded, "net-pub-123/456"));
    EXPECT_FALSE(Load(AdKind::AppOpen, settings.MRecUnit));  // empty: no such unit
    // Scripted outcomes are used up in order, one for each load of that kind.
    sdk.Simulation().ScriptLoads(AdKind::Interstitial,
                                 {LoadOutcome::NoFill(0.1), LoadOutcome::Fail(0.1)});
    EXPECT_FALSE(Load(AdKind::Interstitial, settings.InterstitialUnit));
    EXPECT_FALSE(Load(AdKind::Interstitial, settings.InterstitialUnit));
    // Code 0 means not initialised, 1 an unusable unit, 3 no fill and 2 a failed load.
    EXPECT_EQ(arrivals.Items(),
              (std::vector<std::string>{"load failed 0", "initialized", "load failed 1",
                                        "load failed 1", "load failed 3", "load failed 2"}));
    EXPECT_FALSE(arrivals.AnyOnMainThread());
}

TEST_F(AdNetworkSdkTest, AnAdvertisementShowsOnceWithItsEventsInOrder) {
    Initialise();
    sdk.Simulation().ScriptLoads(AdKind::Rewarded, {LoadOutcome::Fill(0.5)});
    auto ad = Load(AdKind::Rewarded, settings.RewardedUnit);
    ASSERT_TRUE(ad);
    EXPECT_TRUE(ad->CanShow());
    Watch(*ad);
    ad->Show([this](const Reward& r) { arrivals.Add("reward " + r.Label); });
    // The advertisement is spent as soon as Show is called, before any time has passed.
    EXPECT_FALSE(ad->CanShow());
    world.RunFor(16.0);  // 15 s on screen, then it closes itself
    // Showing a spent advertisement reports code 4 through FailedToShow, and this reward callback
    // is never run.
    ad->Show([this](const Reward&) { arrivals.Add("second reward"); });
    world.RunFor(0.1);
    // The first two entries are "initialized" and "loaded". The paid value is in millionths, so
    // 20000 is 0.02 USD, and the reward comes before the close.
    EXPECT_EQ(Since(2), (std::vector<std::string>{"opened", "paid 20000 USD", "reward reward",
                                                  "closed", "failed to show 4"}));
    EXPECT_FALSE(arrivals.AnyOnMainThread());
}

TEST_F(AdNetworkSdkTest, AppOpenAdvertisementsUseTheCurrencySettingAndTheirOwnCard) {
    // Set before the SDK below is built; the fixture's own SDK already exists by now.
    Engine::Settings::Set("Platform.AdNetwork.Currency", "EUR");
    AdNetworkSdk euros;
    euros.Initialize(nullptr);
    world.RunFor(0.6);
    euros.Simulation().ScriptLoads(AdKind::AppOpen, {LoadOutcome::Fill(0.1)});
    std::shared_ptr<FullScreenAd> ad;
    euros.LoadAppOpen(settings.AppOpenUnit,
                      [&](std::shared_ptr<FullScreenAd> a, std::optional<AdError>) { ad = a; });
    world.RunFor(0.2);
    ASSERT_TRUE(ad);
    Watch(*ad);
    ad->Show();
    world.RunFor(1.0);
    ASSERT_TRUE(AdScreen::FullScreen());
    EXPECT_EQ(AdScreen::FullScreen()->Kind, ScreenAdKind::AppOpen);
    EXPECT_EQ(AdScreen::FullScreen()->Source, "ad-network");
    // The card has now had 4.5 s in all, enough for an app-open advertisement to close by itself.
    world.RunFor(3.5);
    EXPECT_FALSE(AdScreen::FullScreen());
    // Nothing is skipped here, because this SDK was initialised without a callback and its load
    // callback adds no entry.
    EXPECT_EQ(Since(0), (std::vector<std::string>{"opened", "paid 5000 EUR", "closed"}));
}

TEST_F(AdNetworkSdkTest, WithoutAutoCloseTheCardWaitsForItsCloseButton) {
    Engine::Settings::Set("Platform.Ads.AutoClose", false);
    AdNetworkSdk manual;
    manual.Initialize(nullptr);
    world.RunFor(0.6);
    manual.Simulation().ScriptLoads(AdKind::Interstitial, {LoadOutcome::Fill(0.1)});
    std::shared_ptr<FullScreenAd> ad;
    manual.LoadInterstitial(settings.InterstitialUnit, [&](std::shared_ptr<FullScreenAd> a,
                                                           std::optional<AdError>) { ad = a; });
    world.RunFor(0.2);
    ASSERT_TRUE(ad);
    Watch(*ad);
    ad->Show();
    // Far longer than the advertisement runs, so only the missing auto-close can keep the card on
    // screen. The time left stops at zero instead of going negative.
    world.RunFor(60.0);
    auto card = AdScreen::FullScreen();
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->Finished);
    EXPECT_DOUBLE_EQ(card->TimeLeft, 0.0);
    EXPECT_TRUE(AdScreen::CloseFullScreen());
    // The card closes at once, but the Closed event is delivered only when the world runs on.
    world.RunFor(0.1);
    EXPECT_EQ(arrivals.Items().back(), "closed");
}

TEST_F(AdNetworkSdkTest, AViewIsVisibleUntilHiddenAndPaysWhenItShowsAnAdvertisement) {
    Initialise();
    auto view = sdk.CreateAdView(settings.BannerUnit, ViewSize::AnchoredAdaptive(400),
                                 ViewPosition::Bottom);
    view->Loaded.Add([this] { arrivals.Add("view loaded"); });
    view->LoadFailed.Add([this](const AdError& e) { arrivals.Add("view failed " + e.Message); });
    view->Paid.Add(
        [this](const AdValue& v) { arrivals.Add("view paid " + std::to_string(v.ValueMicros)); });
    sdk.Simulation().ScriptLoads(AdKind::Banner,
                                 {LoadOutcome::Fill(0.2), LoadOutcome::NoFill(0.2)});
    view->Load();
    world.RunFor(0.3);
    // A new view is visible from the start, so the load alone brings an impression and its
    // payment, without a call to Show.
    EXPECT_EQ(Since(1), (std::vector<std::string>{"view loaded", "view paid 300"}));
    ASSERT_EQ(AdScreen::Banners().size(), 1u);
    EXPECT_EQ(AdScreen::Banners()[0].Width, 400);
    EXPECT_EQ(AdScreen::Banners()[0].Height, 60);
    view->Hide();
    EXPECT_TRUE(AdScreen::Banners().empty());
    // Showing a loaded view again after hiding it counts as a new impression and pays a second
    // time.
    view->Show();
    world.RunFor(0.1);
    EXPECT_EQ(arrivals.Items().back(), "view paid 300");
    // Takes the scripted no-fill. A failed reload also ends the loaded state that the view had
    // from its first advertisement.
    view->Load();
    world.RunFor(0.3);
    EXPECT_EQ(arrivals.Items().back(), "view failed no fill");
    EXPECT_FALSE(view->IsLoaded());
    EXPECT_EQ(view->Kind(), AdKind::Banner);
    // The kind follows from the size and not from the unit: the same banner unit with a medium
    // rectangle is an MRec.
    EXPECT_EQ(
        sdk.CreateAdView(settings.BannerUnit, ViewSize::MediumRectangle(), ViewPosition::Bottom)
            ->Kind(),
        AdKind::MRec);
}

TEST_F(AdNetworkSdkTest, TestDevicesMustBeWellFormed) {
    sdk.SetTestDeviceIds({settings.TestDeviceId, "TEST-DEVICE"});
    // The malformed identifier is left out and the well-formed one is kept.
    EXPECT_EQ(sdk.TestDeviceIds(), std::vector<std::string>{settings.TestDeviceId});
}

TEST_F(AdNetworkSdkTest, TheAppStateNotifierReportsChangesOnTheWorker) {
    sdk.AppState().StateChanged().Add([this](const AppState& s) {
        arrivals.Add(s == AppState::Background ? "background" : "foreground");
    });
    sdk.AppState().ApplicationPaused(true);
    // Repeating the same state brings no second report. Nothing is delivered during the call
    // itself, only in the next step of the world.
    sdk.AppState().ApplicationPaused(true);
    EXPECT_TRUE(arrivals.Items().empty());
    world.Step();
    sdk.AppState().ApplicationPaused(false);
    world.Step();
    EXPECT_EQ(arrivals.Items(), (std::vector<std::string>{"background", "foreground"}));
    EXPECT_FALSE(arrivals.AnyOnMainThread());
}

// ---- consent --------------------------------------------------------------------------------

TEST_F(AdNetworkSdkTest, ConsentIsRequiredInTheEeaUntilTheFormIsAnswered) {
    struct Case {
        const char* name;
        const char* region;
        bool debugEea;
        ConsentStatus expected;
    };
    // Either the region or the debug flag is enough to require consent; the second case has the
    // flag alone.
    for (const Case& c : {Case{"elsewhere", "other", false, ConsentStatus::NotRequired},
                          Case{"debug geography", "other", true, ConsentStatus::Required},
                          Case{"in the EEA", "eea", false, ConsentStatus::Required}}) {
        SCOPED_TRACE(c.name);
        Engine::Settings::Set("Platform.Consent.Region", c.region);
        AdNetworkSdk local;
        bool updated = false;
        // An empty error means success. Both captured locals belong to this pass of the loop, so
        // the answer has to arrive within the wait below.
        local.Consent().RequestInfoUpdate({c.debugEea, {"TEST-DEVICE-HASHED-ID"}},
                                          [&](std::optional<ConsentError> e) { updated = !e; });
        world.RunFor(0.4);
        EXPECT_TRUE(updated);
        EXPECT_EQ(local.Consent().Status(), c.expected);
        EXPECT_EQ(local.Consent().LastRequest().TestDeviceHashedIds,
                  std::vector<std::string>{"TEST-DEVICE-HASHED-ID"});
    }

    // The form: loaded, shown as a card, answered when it closes (by itself after 3 s).
    ConsentService& consent = sdk.Consent();
    // The debug flag makes consent required here without depending on the region setting, which
    // this SDK was built before.
    consent.RequestInfoUpdate({true, {}}, nullptr);
    world.RunFor(0.4);
    ASSERT_TRUE(consent.IsFormAvailable());
    std::shared_ptr<ConsentForm> form;
    consent.LoadForm(
        [&](std::shared_ptr<ConsentForm> f, std::optional<ConsentError>) { form = f; });
    world.RunFor(0.4);
    ASSERT_TRUE(form);
    form->Show([this](std::optional<ConsentError> e) { arrivals.Add(e ? "error" : "dismissed"); });
    world.RunFor(1.0);
    ASSERT_TRUE(AdScreen::FullScreen());
    EXPECT_EQ(AdScreen::FullScreen()->Kind, ScreenAdKind::ConsentForm);
    EXPECT_TRUE(AdScreen::FullScreen()->Closable);
    // Together with the second above this makes 3.1 s, just past the 3 s after which the form
    // closes.
    world.RunFor(2.1);
    EXPECT_EQ(arrivals.Items(), std::vector<std::string>{"dismissed"});
    EXPECT_EQ(consent.Status(), ConsentStatus::Obtained);
    // Asking again after the answer must not put the status back to Required.
    consent.RequestInfoUpdate({true, {}}, nullptr);
    world.RunFor(0.4);
    EXPECT_EQ(consent.Status(), ConsentStatus::Obtained);
    EXPECT_FALSE(arrivals.AnyOnMainThread());
}

TEST_F(AdNetworkSdkTest, ConsentFailuresComeAsErrors) {
    Engine::Settings::Set("Platform.Consent.UpdateFails", true);
    Engine::Settings::Set("Platform.Consent.FormLoadFails", true);
    AdNetworkSdk failing;
    // The form is requested without waiting for this update, and both failures still arrive in the
    // order of the calls. A failed update leaves the status unknown.
    failing.Consent().RequestInfoUpdate({true, {}}, [this](std::optional<ConsentError> e) {
        arrivals.Add(e ? "update error" : "updated");
    });
    failing.Consent().LoadForm(
        [this](std::shared_ptr<ConsentForm> f, std::optional<ConsentError> e) {
            arrivals.Add(!f && e ? "form error" : "form");
        });
    world.RunFor(1.0);
    EXPECT_EQ(arrivals.Items(), (std::vector<std::string>{"update error", "form error"}));
    EXPECT_EQ(failing.Consent().Status(), ConsentStatus::Unknown);
}

// ---- identifiers ------------------------------------------------------------------------------

TEST_F(AdNetworkSdkTest, TheBuiltInIdentifiersAreWellFormed) {
    EXPECT_TRUE(ReadMediationSettings().Valid);
    EXPECT_TRUE(settings.Valid);
    EXPECT_TRUE(Logged(Engine::LogLevel::Warning).empty());
}

TEST_F(AdNetworkSdkTest, AMalformedIdentifierIsNamedWithoutItsValue) {
    struct Case {
        const char* key;
        const char* value;
        bool mediation;
    };
    // Most values are close to a valid form: a last character that is no hex digit, a dash in
    // place of the slash, another prefix, or 8 digits after the slash where the others have 10.
    const std::vector<Case> cases = {
        {"Platform.Mediation.InterstitialUnit", "0123456789abcdeg", true},
        {"Platform.Mediation.BannerUnit", "", true},
        {"Platform.AdNetwork.RewardedUnit", "net-pub-1234567890123456-1234567890", false},
        {"Platform.AdNetwork.AppOpenUnit", "xx-pub-1234567890123456/1234567890", false},
        {"Platform.AdNetwork.MRecUnit", "net-pub-1234567890123456/12345678", false},
        {"Platform.AdNetwork.TestDeviceId", "0123456789abcdef0123456789abcdeZ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Clears the bad value of the case before, so that one key is wrong at a time and exactly
        // one new warning is due.
        Engine::Settings::Reset();
        Engine::Settings::Set(c.key, c.value);
        const std::size_t before = Logged(Engine::LogLevel::Warning).size();
        EXPECT_FALSE(c.mediation ? ReadMediationSettings().Valid : ReadAdNetworkSettings().Valid);
        const auto warnings = Logged(Engine::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), before + 1);
        EXPECT_NE(warnings.back().find(std::string("'") + c.key + "'"), std::string::npos);
        // An empty text is found in every string, so the check that the value stays out of the log
        // makes sense only for a value with characters.
        if (*c.value) {
            EXPECT_EQ(warnings.back().find(c.value), std::string::npos);
        }
    }
    // An ad-network unit that is malformed makes its loads fail.
    Initialise();
    EXPECT_FALSE(Load(AdKind::AppOpen, "xx-pub-1234567890123456/1234567890"));
    EXPECT_EQ(arrivals.Items().back(), "load failed 1");
}

}  // namespace

/*
 * Runs the manager with its real adapters from creation to a finished advertisement, once with
 * mediation and once on the ad network alone. The constructor makes loads predictable and enters a
 * first scene; each test then creates the manager, loads the second scene and polls with RunUntil,
 * because loading, showing and closing take simulated time. Results are read from the manager's
 * callbacks, from the design events in the analytics recorders and from the screen's banner list.
 */
#include <string>
#include <vector>

#include "Ads/AdmobAdNetwork.h"
#include "Ads/AdsManager.h"
#include "Ads/CorvokitAdNetwork.h"
#include "Ads/PersistentAds.h"
#include "AdsTestSupport.h"
#include "Analytics/AnalyticsSdks.h"
#include "Engine/Resources/Settings.h"
#include "Engine/Scenes/SceneManager.h"
#include "Game/Data/Profile.h"
#include "Platform/Ads/AdScreen.h"
#include "Platform/Ads/AdSettings.h"

using Gulpa::AdsManager;

namespace {

// The default run: both adapters over the SDK stand-ins, full-screen advertisements closing by
// themselves as in a headless run.
class PersistentAdsTest : public AdsTest::AdsWorldTest {
protected:
    PersistentAdsTest() {
        // Both SDK prefixes get a fill of 1 and a failure of 0 before a test creates the manager;
        // an unfilled or failed load would make the waits below depend on chance.
        for (const char* prefix : {"Platform.Mediation.", "Platform.AdNetwork."}) {
            Engine::Settings::Set(std::string(prefix) + "Fill", 1.0);
            Engine::Settings::Set(std::string(prefix) + "Failure", 0.0);
        }
        world.Scenes().Register("Loading", [] {});
        world.Scenes().Register("Gameplay", [] {});
        Engine::SceneManager::LoadScene(0);
        world.Step();
    }

    AdsTest::AnalyticsRecorders analytics;
};

TEST_F(PersistentAdsTest, DefaultRunServesRewardedAndInterstitialsAcrossASceneLoad) {
    AdsManager* manager = Gulpa::Ads::CreatePersistentAds();
    ASSERT_EQ(AdsManager::Instance(), manager);
    auto* corvokit = dynamic_cast<Gulpa::CorvokitAdNetwork*>(manager->adNetwork);
    auto* admob = dynamic_cast<Gulpa::AdmobAdNetwork*>(manager->admobAdNetwork);
    ASSERT_TRUE(corvokit && admob);
    // The registry holds the same pointer that the adapter keeps in Sdk, which is why it has to be
    // null again once the manager's object is destroyed.
    EXPECT_EQ(Gulpa::Analytics::AnalyticsSdks::Mediation(), corvokit->Sdk.get());
    // The adapter's object is a child of the manager's object, so the two share one lifetime
    // across scene loads and destruction.
    EXPECT_EQ(&corvokit->GetTransform().Parent()->GetGameObject(), &manager->GetGameObject());

    Engine::SceneManager::LoadScene(1);
    // Waits for both conditions, since the manager could otherwise be asked for an advertisement
    // before mediation is ready to serve it.
    ASSERT_TRUE(
        RunUntil([&] { return manager->isMaxInitialized && manager->IsRewardedAdLoaded(); }));
    ASSERT_EQ(AdsManager::Instance(), manager);  // survived the load

    std::vector<bool> results;
    manager->ShowRewardedAd("revive", [&](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(RunUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(analytics.DesignCount("ads_rewarded_shown:revive:MaxAdNetwork"), 1);
    // The reward callback can come while the advertisement still covers the screen, so the test
    // waits for the screen to clear before it goes on to the interstitial.
    ASSERT_TRUE(RunUntil([&] { return !Platform::AdScreen::FullScreen(); }));

    // The level and the wall clock are moved forward before the interstitial is requested, because
    // CallInterstitial is asserted to accept the request.
    Gulpa::Profile::SetLevel(1);
    MoveWallClock(std::chrono::seconds(60));
    ASSERT_TRUE(RunUntil([&] { return manager->IsInterstitialAdLoaded(); }));
    int actions = 0;
    ASSERT_TRUE(manager->CallInterstitial(
        Gulpa::AdsPlacement::monster_fight, [&] { ++actions; }, false));
    ASSERT_TRUE(RunUntil([&] { return actions == 1; }));  // closed by itself, through the SDK
    EXPECT_TRUE(manager->canShowInterstitial);
    EXPECT_EQ(analytics.DesignCount("ads_interstitial_shown:monster_fight:MaxAdNetwork"), 1);

    // Banners: the mediation banner replaces the ad network's once it has loaded.
    ASSERT_TRUE(RunUntil([&] { return !Platform::AdScreen::Banners().empty(); }, 20));
    EXPECT_EQ(Platform::AdScreen::Banners()[0].Source, "mediation");

    // Nothing the settings hold as identifiers reached the log.
    const auto m = Platform::ReadMediationSettings();
    const auto n = Platform::ReadAdNetworkSettings();
    // Gathers the key, the unit identifiers and the test device from both settings structures
    // after the whole run, so that loading, showing and banner messages are covered too.
    ExpectNotLogged({m.SdkKey, m.InterstitialUnit, m.RewardedUnit, m.BannerUnit, n.BannerUnit,
                     n.InterstitialUnit, n.RewardedUnit, n.AppOpenUnit, n.TestDeviceId});

    // DestroyImmediate takes effect within the call, so the registry can be checked on the next
    // line without stepping a frame.
    Engine::DestroyImmediate(&manager->GetGameObject());
    EXPECT_EQ(Gulpa::Analytics::AnalyticsSdks::Mediation(), nullptr);
}

TEST_F(PersistentAdsTest, LowMemoryRunUsesTheAdNetworkAloneAfterConsent) {
    // The memory figure has to be in place before the manager is created; with 300 the run ends up
    // with isMaxAvailable false and the ad network flagged as the sole source.
    SetFreeMemoryMb(300);
    Engine::Settings::Set("Platform.Consent.FormSeconds", 0.5);
    AdsManager* manager = Gulpa::Ads::CreatePersistentAds(Gulpa::Ads::NetworkChoice::Default);
    Engine::SceneManager::LoadScene(1);
    ASSERT_TRUE(RunUntil([&] { return manager->IsRewardedAdLoaded(); }));
    EXPECT_FALSE(manager->isMaxAvailable);
    EXPECT_TRUE(manager->admobAdNetwork->isAdmobOnly);
    std::vector<bool> results;
    manager->ShowRewardedAd("boost", [&](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(RunUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<bool>{true});
    // The last part of the event names the serving mode: AdmobOnly here, MaxAdNetwork in the
    // default run. The banner event below still says AdmobAdNetwork.
    EXPECT_EQ(analytics.DesignCount("ads_rewarded_shown:boost:AdmobOnly"), 1);
    // The banner loop runs on the ad network's banner.
    ASSERT_TRUE(
        RunUntil([&] { return analytics.DesignCount("ads_banner_shown:AdmobAdNetwork") > 0; }, 20));
}

}  // namespace

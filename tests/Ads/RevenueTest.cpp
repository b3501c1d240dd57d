/*
 * Checks how a paid impression becomes an "ad_impression" event in the analytics service and a
 * revenue record in the attribution SDK. The ad network path is a direct call to
 * ReportRevenue_Admob, tested with a table of cases. The mediation path goes through listeners on
 * the SDK's RevenuePaid events, which can be requested before or after the SDK is registered. Both
 * paths are read back through the recorders in the fixture, and the last test pins the names that
 * end up in events.
 */
#include <atomic>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Ads/AdTypes.h"
#include "Ads/FirebaseAnalyticsManager.h"
#include "Ads/RevenueEventsManager.h"
#include "AdsTestSupport.h"
#include "Analytics/AnalyticsSdks.h"
#include "Engine/Resources/Settings.h"
#include "Platform/Ads/AdSettings.h"
#include "Platform/Ads/MediationSdk.h"

using Gulpa::AdFormat;
using Gulpa::AdImpressionData;
using Gulpa::RevenueEventsManager;
using Platform::EventField;

namespace {

class RevenueTest : public AdsTest::AdsWorldTest {
protected:
    // Returns copies of the recorded events in recording order, leaving out those with other
    // names. It is also called from a revenue callback on the SDK's thread.
    std::vector<Platform::LoggedEvent> Impressions() {
        std::vector<Platform::LoggedEvent> found;
        for (auto& e : analytics.service.Log().Recorded())
            if (e.Name == "ad_impression")
                found.push_back(e);
        return found;
    }

    AdsTest::AnalyticsRecorders analytics;
};

// One paid impression and what should be reported for it. The amount is in millionths: 2500 micros
// divided by 1000000 in single precision, then widened to double, gives 0.0024999999441206455 and
// not 0.0025.
struct AdmobCase {
    const char* name;
    std::int64_t micros;
    const char* currency;
    AdFormat format;
    const char* unit;
    double value;  // the single-precision quotient, widened
    const char* formatName;
};

class AdNetworkRevenue : public RevenueTest, public ::testing::WithParamInterface<AdmobCase> {};

TEST_P(AdNetworkRevenue, PaidImpressionIsReportedToBothSdks) {
    const AdmobCase& c = GetParam();
    RevenueEventsManager::ReportRevenue_Admob({c.micros, c.currency},
                                              AdImpressionData(c.unit, c.format));
    const auto impressions = Impressions();
    ASSERT_EQ(impressions.size(), 1u);
    // Vectors compare element by element, so the order of the fields is checked along with names
    // and values, and the double has to match exactly.
    EXPECT_EQ(impressions[0].Fields,
              (std::vector<EventField>{{"ad_platform", std::string("Admob")},
                                       {"ad_source", std::string("Simple Admob")},
                                       {"ad_unit_name", std::string(c.unit)},
                                       {"ad_format", std::string(c.formatName)},
                                       {"value", c.value},
                                       {"currency", std::string(c.currency)}}));
    const auto revenue = analytics.attribution.Log().Recorded();
    // Exactly one attribution record per call; a duplicate here would count the same money twice.
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0].Name, "admob_sdk");
    EXPECT_EQ(revenue[0].Fields,
              (std::vector<EventField>{{"revenue", c.value}, {"currency", std::string("USD")}}));
}

// The cases vary amount, currency and format. The last one has an empty unit, which is passed on
// as an empty name rather than dropping the field, and an amount that single precision holds
// exactly.
INSTANTIATE_TEST_SUITE_P(
    Impressions, AdNetworkRevenue,
    ::testing::Values(AdmobCase{"BannerInEuro", 2500, "EUR", AdFormat::Banner, "banner-unit",
                                0.0024999999441206455, "Admob_Banner"},
                      AdmobCase{"AppOpen", 9000, "USD", AdFormat::AppOpen, "app-open-unit",
                                0.008999999612569809, "Admob_AppOpen"},
                      AdmobCase{"RewardedOddValue", 123456, "GBP", AdFormat::Rewarded,
                                "rewarded-unit", 0.12345600128173828, "Admob_Rewarded"},
                      AdmobCase{"WithoutUnit", 1000000, "USD", AdFormat::MREC, "", 1.0,
                                "Admob_MREC"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RevenueTest, MediationImpressionAfterBothListenersIsSentTwiceOnTheMainThread) {
    // Both settings are stored before the SDK is constructed and initialized, so that they are
    // there whenever it reads them.
    Engine::Settings::Set("Platform.Mediation.InitLatency", 0.1);
    Engine::Settings::Set("Platform.Mediation.Revenue.Interstitial", 0.0125);
    auto sdk = std::make_shared<Platform::MediationSdk>();
    const auto settings = Platform::ReadMediationSettings();
    // The SDK is put in the registry first, so Initialize can find it; the next test covers the
    // opposite order.
    Gulpa::Analytics::AnalyticsSdks::SetMediation(sdk.get());
    RevenueEventsManager::Initialize();
    RevenueEventsManager::MediationSdkRegistered();  // registering again adds nothing
    Gulpa::FirebaseAnalyticsManager::Initialize();

    sdk->SetSdkKey(settings.SdkKey);
    sdk->Initialize();
    // 0.2 s is past the 0.1 s start-up latency set above, so the load below meets an initialized
    // SDK.
    world.RunFor(0.2);
    // The script fixes the outcome of the interstitial load, a fill after 0.1 s, so it doesn't
    // depend on chance.
    sdk->Simulation().ScriptLoads(Platform::AdKind::Interstitial,
                                  {Platform::LoadOutcome::Fill(0.1)});
    sdk->LoadInterstitial(settings.InterstitialUnit);
    ASSERT_TRUE(RunUntil([&] { return sdk->IsInterstitialReady(settings.InterstitialUnit); }));
    // Starts at -1 so that a callback that never ran can be told from one that ran and found 0
    // impressions. It is atomic because the callback writes it on another thread while the test
    // reads it on the main one.
    std::atomic<int> reportedOnWorker{-1};
    sdk->Events().Interstitial.RevenuePaid.Add([&](const std::string&, const auto&) {
        reportedOnWorker = static_cast<int>(Impressions().size());
    });
    sdk->ShowInterstitial(settings.InterstitialUnit, "monster_fight");
    // RunUntil steps the world, and the reports appear while it does; two impressions are expected
    // because both listeners send one for the same payment.
    ASSERT_TRUE(RunUntil([&] { return Impressions().size() == 2; }));
    EXPECT_EQ(reportedOnWorker, 0);  // nothing was reported from the SDK's thread
    const auto impressions = Impressions();
    EXPECT_EQ(impressions[0].Fields, impressions[1].Fields);
    // The value is the 0.0125 from the setting as a double. Unlike the ad network path it has no
    // single-precision step, which would change its last digits and fail the exact comparison.
    const std::vector<EventField> expected{{"ad_platform", std::string("AppLovin")},
                                           {"ad_source", std::string("Stand-in Exchange")},
                                           {"ad_unit_name", settings.InterstitialUnit},
                                           {"ad_format", std::string("Interstitial")},
                                           {"value", 0.0125},
                                           {"currency", std::string("USD")}};
    EXPECT_EQ(impressions[0].Fields, expected);
    const auto revenue = analytics.attribution.Log().Recorded();
    // Two impressions but a single attribution record: just one of the two listeners reports
    // revenue there.
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0].Name, "applovin_max_sdk");
    EXPECT_EQ(revenue[0].Fields,
              (std::vector<EventField>{{"revenue", 0.0125},
                                       {"currency", std::string("USD")},
                                       {"network", std::string("Stand-in Exchange")},
                                       {"unit", settings.InterstitialUnit}}));

    // The unit identifier is a secret of the build: the event file only has its mark.
    analytics.service.Log().Flush();
    // The file is read after Flush because recorded events may not have been written yet.
    std::ifstream file(analytics.service.Log().File());
    std::stringstream text;
    text << file.rdbuf();
    // Finding the event first gives the next check its meaning, since an empty file would also
    // lack the unit. The recorded copy in memory keeps the unit in full, as the comparison above
    // shows.
    EXPECT_NE(text.str().find("ad_impression"), std::string::npos);
    EXPECT_EQ(text.str().find(settings.InterstitialUnit), std::string::npos);
    EXPECT_NE(text.str().find("<redacted>"), std::string::npos);
}

TEST_F(RevenueTest, ListenerRequestedBeforeTheSdkExistsAttachesWhenItIsRegistered) {
    // The request has to be remembered: with no SDK to attach to, it takes effect at the
    // registration below.
    RevenueEventsManager::Initialize();  // no mediation SDK yet
    auto sdk = std::make_shared<Platform::MediationSdk>();
    EXPECT_EQ(sdk->Events().Banner.RevenuePaid.Count(), 0u);
    Gulpa::Analytics::AnalyticsSdks::SetMediation(sdk.get());
    RevenueEventsManager::MediationSdkRegistered();
    // A count of exactly 1 on each of the four formats shows that the earlier request was honoured
    // and that no listener was attached twice.
    EXPECT_EQ(sdk->Events().Interstitial.RevenuePaid.Count(), 1u);
    EXPECT_EQ(sdk->Events().Rewarded.RevenuePaid.Count(), 1u);
    EXPECT_EQ(sdk->Events().Banner.RevenuePaid.Count(), 1u);
    EXPECT_EQ(sdk->Events().MRec.RevenuePaid.Count(), 1u);
}

// These strings become parts of event names, such as "ads_rewarded_shown:boost:AdmobOnly", so
// renaming an enumerator must not change what is sent.
TEST(AdTypeNames, NamesAreSentAsSpelled) {
    EXPECT_EQ(Gulpa::ToString(Gulpa::AdsPlacement::monster_fight), "monster_fight");
    EXPECT_EQ(Gulpa::ToString(Gulpa::AdsPlacement::level_complete), "level_complete");
    EXPECT_EQ(Gulpa::ToString(Gulpa::AdNetwork::AdmobAdNetwork), "AdmobAdNetwork");
    EXPECT_EQ(Gulpa::ToString(Gulpa::AdNetwork::MaxAndAdmob), "MaxAndAdmob");
    EXPECT_EQ(Gulpa::ToString(AdFormat::MREC), "MREC");
    EXPECT_EQ(Gulpa::ToString(AdFormat::AppOpen), "AppOpen");
}

}  // namespace

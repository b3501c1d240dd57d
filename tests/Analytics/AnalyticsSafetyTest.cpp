// Bad surroundings: event logs that cannot be written, and identifiers of the settings that must
// never reach a log.
#include <fstream>
#include <string>
#include <vector>

#include "Analytics/AnalyticsFixture.h"
#include "Platform/Ads/AdSettings.h"

using namespace AnalyticsTest;
using Gulpa::AdNetwork;
using Gulpa::AnalyticsManager;

namespace {

class AnalyticsSafetyTest : public AnalyticsTest {};

TEST_F(AnalyticsSafetyTest, AnUnwritableLogCostsOneWarningAndTheGameGoesOn) {
    // "logs" is a file, so no log folder can be made.
    std::filesystem::create_directories(DataDir);
    std::ofstream(DataDir / "logs") << "not a folder";
    Create();
    for (int i = 0; i < 2000; ++i) {
        AnalyticsManager::GameLevelStarted(i);
        AnalyticsManager::LogBannerShownEvent(AdNetwork::MaxAdNetwork);
        if (i % 500 == 0)
            Gulpa::Analytics::FlushAnalytics();
    }
    world->RunFor(1.0);
    Gulpa::Analytics::FlushAnalytics();

    // One line for both logs that had something to write; the log file names each.
    const auto warnings = Logged(Engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("could not save progress and event logs to " + DataDir.string()),
              std::string::npos)
        << warnings[0];
    std::size_t product = 0, custom = 0;
    for (const std::string& line : Logged(Engine::LogLevel::Log)) {
        product += line.find("product-analytics.jsonl cannot be written") != std::string::npos;
        custom += line.find("custom-analytics.jsonl cannot be written") != std::string::npos;
    }
    EXPECT_EQ(product, 1u);
    EXPECT_EQ(custom, 1u);
    EXPECT_TRUE(Logged(Engine::LogLevel::Error).empty());
    // The reports still reach the stand-ins.
    EXPECT_EQ(ProductCount(), 1u + 4000u);
}

TEST_F(AnalyticsSafetyTest, NoSettingsIdentifierReachesAnEventLogOrTheEngineLog) {
    const Platform::MediationSettings mediation = Platform::ReadMediationSettings();
    const Platform::AdNetworkSettings network = Platform::ReadAdNetworkSettings();
    Create();
    world->Step();
    AnalyticsManager::LogFirstSessionEvent();
    AnalyticsManager::LogFirstLaunchEvent();
    AnalyticsManager::LogSessionStartEvent();
    AnalyticsManager::SetUserPropertiesEvent(1);
    for (AdNetwork net : {AdNetwork::MaxAdNetwork, AdNetwork::AdmobOnly, AdNetwork::MaxAndAdmob,
                          AdNetwork::AdmobAdNetwork}) {
        AnalyticsManager::LogBannerTriedEvent(net);
        AnalyticsManager::LogMrecLoadSuccessEvent(net);
        AnalyticsManager::LogInterstitialShownEvent("monster_fight", net);
        AnalyticsManager::LogRewardedVideoShownEvent("revive", net);
    }
    // A caller that passes an identifier by mistake: the log keeps the mark, not the value.
    AnalyticsManager::LogMRecShownEvent(mediation.BannerUnit, AdNetwork::MaxAdNetwork);
    world->Quit();
    Gulpa::Analytics::FlushAnalytics();

    std::string written;
    for (const auto& entry : std::filesystem::directory_iterator(DataDir / "logs")) {
        std::ifstream in(entry.path());
        written += std::string(std::istreambuf_iterator<char>(in), {});
    }
    for (const std::string& line : AllLogged())
        written += line + "\n";
    ASSERT_FALSE(written.empty());
    EXPECT_NE(written.find("<redacted>"), std::string::npos);
    for (const std::string& secret :
         {mediation.SdkKey, mediation.InterstitialUnit, mediation.RewardedUnit,
          mediation.BannerUnit, network.BannerUnit, network.InterstitialUnit, network.RewardedUnit,
          network.AppOpenUnit, network.TestDeviceId}) {
        ASSERT_FALSE(secret.empty());
        EXPECT_EQ(written.find(secret), std::string::npos) << "a settings identifier was written";
    }
}

}  // namespace

// The program as gulpa puts it together: App::StartGame in a world on the simulated clock, the
// loading scene with its persistent objects, then the gameplay scene. Checks that every static
// facade has its one instance in the scene where the game reaches it, that the persistent
// objects outlive the scene load, that the analytics start twice with the mediation SDK already
// there, and that sound really leaves the program while the bot plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Ads/AdsManager.h"
#include "Ads/RevenueEventsManager.h"
#include "Analytics/AnalyticsManager.h"
#include "Analytics/AnalyticsSdks.h"
#include "Analytics/CorvokitInit.h"
#include "App/AttemptPilot.h"
#include "App/Autoplay.h"
#include "App/Services.h"
#include "Audio/SoundsController.h"
#include "Engine/Audio/Audio.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/Device/Device.h"
#include "Engine/Input/Input.h"
#include "Engine/LogCapture.h"
#include "Engine/Loop/World.h"
#include "Engine/Prefs/Preferences.h"
#include "Engine/Random/Random.h"
#include "Game/Configurations/Configs.h"
#include "Game/GameTestSupport.h"
#include "Game/Hole/Flow/GulpaGameController.h"
#include "Scenes/GameplayScene.h"
#include "Scenes/LoadingScene.h"

namespace {

using nlohmann::json;

constexpr const char* kAttachedLine = " >>>>>>>>>>>>>>>> DONE ATTACHING EVENTS <<<<<<<<<<<<<<<<<<<";

void ResetRunState() {
    GameTest::ResetGameDataState();
    Gulpa::RevenueEventsManager::Reset();
    Gulpa::Analytics::AnalyticsSdks::Reset();
    Gulpa::CorvokitInit::Reset();
    Gulpa::SoundsController::Reset();
    Engine::Audio::Reset();
    Engine::Input::Reset();
}

class StartupCompositionTest : public ::testing::Test {
protected:
    StartupCompositionTest() {
        ResetRunState();
        Engine::Paths::SetDataDir(dataDir.Path());
        Engine::Preferences::OpenPersistent(dataDir.Path());
        Engine::Random::InitState(11);
        // Enough free memory for the mediation network, whatever the machine has.
        Engine::Device::OverrideAvailableMemoryKb(std::optional<long long>(4096 * 1024));
        Engine::Input::Install(world);
    }
    ~StartupCompositionTest() override { ResetRunState(); }

    // The component when exactly one object of the world has one, else nullptr.
    template <class T>
    T* OnlyOne() const {
        T* found = nullptr;
        int n = 0;
        world.ForEachObject([&](Engine::GameObject& o) {
            if (T* c = o.GetComponent<T>()) {
                found = c;
                ++n;
            }
        });
        return n == 1 ? found : nullptr;
    }
    bool RunUntil(const std::function<bool()>& condition, double limit) {
        const double end = world.GetClock().Now() + limit;
        while (!condition() && world.GetClock().Now() < end)
            world.Step();
        return condition();
    }
    // The scene's references are read only once this world has loaded it (until then they may
    // be those of an earlier test's world).
    bool GameplayStarted() {
        if (world.ActiveSceneIndex() != world.Scenes().IndexOf(Gulpa::Scenes::kGameplaySceneName))
            return false;
        const auto& refs = Gulpa::Scenes::LastGameplayScene();
        return refs.Flow && refs.Flow->HasStarted();
    }
    // Every call an event log of the data folder holds, as written to disk.
    std::vector<json> Logged(const char* file) const {
        Gulpa::Analytics::AnalyticsSdks::Flush();
        std::vector<json> calls;
        std::ifstream in(dataDir.Path() / "logs" / file);
        for (std::string line; std::getline(in, line);)
            calls.push_back(json::parse(line, nullptr, false));
        return calls;
    }
    static std::string Field(const json& call, const std::string& name) {
        for (const json& f : call.value("fields", json::array()))
            if (f.value("name", "") == name && f["value"].is_string())
                return f["value"].get<std::string>();
        return {};
    }
    static int Count(const std::vector<json>& calls, const std::string& call,
                     const std::string& name = {}) {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const json& c) {
            return c.value("call", "") == call && (name.empty() || c.value("name", "") == name);
        }));
    }

    GameTest::TempFolder dataDir;
    EngineTest::LogCapture log;
    Engine::World world;
};

TEST_F(StartupCompositionTest, EveryFacadeHasItsOneInstanceAndThePersistentObjectsOutliveTheLoad) {
    Gulpa::App::StartGame();
    world.Step();  // the loading scene's first frame
    auto* analyticsComponent = OnlyOne<Gulpa::AnalyticsManager>();
    auto* startupComponent = OnlyOne<Gulpa::CorvokitInit>();
    auto* adsManager = OnlyOne<Gulpa::AdsManager>();
    ASSERT_NE(analyticsComponent, nullptr) << "one analytics component";
    ASSERT_NE(startupComponent, nullptr) << "one CorvokitInit after the first frame";
    ASSERT_NE(adsManager, nullptr) << "one ads manager";
    ASSERT_NE(adsManager->adNetwork, nullptr);
    ASSERT_NE(adsManager->admobAdNetwork, nullptr);
    EXPECT_EQ(Gulpa::AdsManager::Instance(), adsManager);
    EXPECT_NE(Gulpa::Analytics::AnalyticsSdks::Mediation(), nullptr);
    // Built by the loading scene itself.
    const Gulpa::Scenes::LoadingSceneRefs& loading = Gulpa::Scenes::LastLoadingScene();
    EXPECT_EQ(loading.Analytics, analyticsComponent);
    EXPECT_EQ(loading.AnalyticsStartup, startupComponent);
    EXPECT_EQ(loading.Ads, adsManager);
    const Engine::Ref<Gulpa::AnalyticsManager> analytics(analyticsComponent);
    const Engine::Ref<Gulpa::CorvokitInit> startup(startupComponent);
    const Engine::Ref<Gulpa::AdsManager> ads(adsManager);
    const Engine::Ref<Gulpa::IAdNetwork> mediation(adsManager->adNetwork);
    const Engine::Ref<Gulpa::IAdNetwork> network(adsManager->admobAdNetwork);

    ASSERT_TRUE(RunUntil([this] { return GameplayStarted(); }, 30.0))
        << "the gameplay scene never started";
    const Gulpa::Scenes::GameplaySceneRefs& gameplay = Gulpa::Scenes::LastGameplayScene();
    EXPECT_EQ(world.ActiveSceneIndex(), 1);
    for (bool alive :
         {static_cast<bool>(analytics), static_cast<bool>(startup), static_cast<bool>(ads),
          static_cast<bool>(mediation), static_cast<bool>(network)})
        EXPECT_TRUE(alive) << "a persistent object of the loading scene was destroyed";
    EXPECT_EQ(Gulpa::AdsManager::Instance(), adsManager);
    EXPECT_EQ(OnlyOne<Gulpa::AdsManager>(), adsManager);
    EXPECT_EQ(OnlyOne<Gulpa::AnalyticsManager>(), analyticsComponent);
    EXPECT_EQ(OnlyOne<Gulpa::CorvokitInit>(), startupComponent);
    EXPECT_NE(OnlyOne<Gulpa::GulpaGameController>(), nullptr);
    EXPECT_NE(ZarnKit::Configurations::Configs::GulpaGameConfigs, nullptr)
        << "the gameplay scene loads the configuration assets";
    ASSERT_NE(OnlyOne<Gulpa::SoundsController>(), nullptr) << "one sound controller";
    EXPECT_EQ(Gulpa::SoundsController::Instance(), OnlyOne<Gulpa::SoundsController>());
    EXPECT_EQ(Gulpa::SoundsController::Instance(), gameplay.Sounds);
    const Gulpa::SoundEffect* swallow =
        Gulpa::SoundsController::Instance()->Data().Find(Gulpa::SoundType::Col_Bomb);
    ASSERT_NE(swallow, nullptr) << "the sound table was not loaded";
    EXPECT_NE(swallow->audioClip, nullptr);
    EXPECT_TRUE(Gulpa::SoundsController::Instance()->SoundEffects());
}

TEST_F(StartupCompositionTest, AnalyticsStartTwiceAndEveryMediationImpressionIsReportedTwice) {
    Gulpa::App::StartGame();
    ASSERT_TRUE(RunUntil([this] { return GameplayStarted(); }, 30.0));
    world.RunFor(40.0);  // banners shown and refreshed: paid impressions of both networks

    const auto product = Logged("product-analytics.jsonl");
    EXPECT_EQ(Count(product, "initialize"), 2) << "GAManager.Initialize runs twice per run";
    EXPECT_EQ(std::count_if(log.Lines.begin(), log.Lines.end(),
                            [](const EngineTest::LogLine& l) { return l.Text == kAttachedLine; }),
              1);

    const auto attribution = Logged("attribution.jsonl");
    const int mediationImpressions = Count(attribution, "ad_revenue", "applovin_max_sdk");
    ASSERT_GT(mediationImpressions, 0) << "no paid mediation impression in 40 s of play";
    const auto service = Logged("service-analytics.jsonl");
    int fromMediation = 0;
    for (const json& call : service)
        fromMediation +=
            call.value("name", "") == "ad_impression" && Field(call, "ad_platform") == "AppLovin";
    EXPECT_EQ(fromMediation, 2 * mediationImpressions);
    // The product-analytics SDK follows the mediation SDK's impressions from its first start.
    EXPECT_EQ(Count(product, "impression", "mediation"), mediationImpressions);
}

// The headless run with a software mixer in place of the recording output: what the bot's first
// twenty seconds of play make the game play must come out of the mixer as sound.
TEST_F(StartupCompositionTest, TheBotsPlayComesOutOfTheMixerAsSound) {
    auto mixer = std::make_shared<Engine::AudioMixer>();
    Engine::Audio::SetOutput(mixer);
    constexpr int kRate = 48000;
    constexpr int kChannels = 2;
    std::vector<float> buffer;
    float peak = 0.f;
    std::size_t samples = 0, clipped = 0;
    world.SetRenderStage([&] {
        const auto frames =
            static_cast<std::size_t>(std::lround(world.GetTime().UnscaledDeltaTime * kRate));
        buffer.assign(frames * kChannels, 0.f);
        mixer->Mix(buffer.data(), frames, kChannels, kRate);
        for (float s : buffer) {
            peak = std::max(peak, std::fabs(s));
            clipped += std::fabs(s) >= 1.f;
        }
        samples += buffer.size();
    });

    Gulpa::App::StartGame();
    ASSERT_TRUE(RunUntil([this] { return GameplayStarted(); }, 30.0));
    const float silentPeak = peak;
    const Gulpa::Scenes::GameplaySceneRefs& scene = Gulpa::Scenes::LastGameplayScene();
    Gulpa::App::AutoplayBot bot;
    Gulpa::App::AttemptPilot pilot;
    const double end = world.GetClock().Now() + 20.0;
    while (world.GetClock().Now() < end) {
        Gulpa::App::PlayFrame(scene, pilot, bot);
        world.Step();
    }
    EXPECT_EQ(silentPeak, 0.f) << "nothing plays before the first swallow";
    EXPECT_GT(peak, 0.05f) << "the mixer stayed silent while the bot played";
    RecordProperty("peak", std::to_string(peak));
    std::cout << "mixer over 20 s of play: peak " << peak << ", "
              << 100.0 * static_cast<double>(clipped) / static_cast<double>(samples)
              << " % of the samples at full scale" << std::endl;
}

}  // namespace

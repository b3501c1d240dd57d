// The key screens of a session as the real program builds them (loading, level start, booster
// shop, mid-play, time-up, fight, reward, the retry with the temporary boosters), played by the bot
// on the simulated clock and read from the UI draw list at phone sizes and in a resized window:
// every visible text must stand out from what is drawn behind it (WCAG contrast at least 3:1, over
// a dark and a bright 3D view), lie inside the window and off the banner, and overlap no other
// text. Each screen's UI is also painted into build/<preset>/screens/ for a person to look at, with
// the worst contrasts listed in contrast.txt there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include "App/AttemptPilot.h"
#include "App/Autoplay.h"
#include "App/Desktop/AdOverlay.h"
#include "App/Desktop/GlyphAtlas.h"
#include "App/Desktop/ScreenAudit.h"
#include "App/Desktop/TutorialClip.h"
#include "App/Services.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Input/Input.h"
#include "Engine/Loop/World.h"
#include "Engine/Prefs/Preferences.h"
#include "Engine/Random/Random.h"
#include "Engine/Resources/Settings.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Selectable.h"
#include "Game/Boss/BossAnimPanel.h"
#include "Game/Data/GlobalPrefs.h"
#include "Game/Data/Profile.h"
#include "Game/GameTestSupport.h"
#include "Game/Hole/Flow/GulpaGameController.h"
#include "Kit/Currency/CurrencyManager.h"
#include "Kit/Events/EventManager.h"
#include "Platform/Ads/AdScreen.h"
#include "Scenes/BossFight.h"
#include "Scenes/GameplayScene.h"
#include "Scenes/LoadingScene.h"
#include "UI/AttemptRewardUi.h"
#include "UI/ScorePopupRefs.h"
#include "UI/TimeUpUi.h"
#include "UI/UiController.h"

#ifndef GULPA_SCREENS_DIR
#define GULPA_SCREENS_DIR "screens"
#endif

namespace {

using Engine::Vector2;

constexpr double kMinimumContrast = 3.0;
// The phone the screens are designed for, a taller phone, and the desktop window resized to
// landscape.
const Vector2 kSizes[] = {{540.f, 960.f}, {720.f, 1440.f}, {1280.f, 1024.f}};

std::vector<Engine::UiItem> FrameItems(Vector2 size) {
    std::vector<Engine::UiItem> items;
    for (const Engine::UiItem& item : Engine::CollectUi(size).Items) {
        if (item.Kind == Engine::UiItemKind::Video) {
            const auto frame = Gulpa::App::TutorialClipFrame(item);
            items.insert(items.end(), frame.begin(), frame.end());
        } else {
            items.push_back(item);
        }
    }
    return items;
}

Engine::Rect BannerStrip(Vector2 size) {
    const auto overlay = Gulpa::App::LayoutAds(std::nullopt, Platform::AdScreen::Banners(), size);
    Engine::Rect strip;
    for (const Engine::UiItem& item : overlay.Items)
        if (item.Kind == Engine::UiItemKind::Image)
            strip = item.Placement.ScreenBounds();
    return strip;
}

class ReadableScreensTest : public ::testing::Test {
protected:
    ReadableScreensTest() : glyphs(Gulpa::App::GlyphAtlas::DefaultFont()) {
        GameTest::ResetGameDataState();
        Engine::Paths::SetDataDir(dataDir.Path());
        Engine::Preferences::OpenPersistent(dataDir.Path());
        Engine::Random::InitState(7);
        Engine::Input::Reset();
        Engine::Input::Install(world);
        std::filesystem::create_directories(kFolder);
        ZarnKit::Events::EventManager::OnStartGame +=
            ZarnKit::Events::Action<>(this, &ReadableScreensTest::Started);
    }
    ~ReadableScreensTest() override {
        ZarnKit::Events::EventManager::OnStartGame -=
            ZarnKit::Events::Action<>(this, &ReadableScreensTest::Started);
        Gulpa::App::StopServices();
        Engine::Input::Reset();
        Engine::Time::SetTimeScale(1.f);
        GameTest::ResetGameDataState();
    }

    // Reads the screen at every size; keeps the faults and the worst text of each.
    void Capture(const std::string& screen) {
        for (Vector2 size : kSizes) {
            const auto items = FrameItems(size);
            const auto audit =
                GulpaTest::AuditScreen(items, size, BannerStrip(size), glyphs, kMinimumContrast);
            const std::string name = screen + "-" + std::to_string(static_cast<int>(size.x)) + "x" +
                                     std::to_string(static_cast<int>(size.y));
            EXPECT_FALSE(audit.Texts.empty()) << name << " shows no text";
            for (const std::string& fault : audit.Faults)
                ADD_FAILURE() << name << ": " << fault;
            const GulpaTest::AuditedText* worst = nullptr;
            for (const auto& text : audit.Texts)
                if (!worst || text.Contrast < worst->Contrast)
                    worst = &text;
            if (worst)
                report << name << ": worst \"" << worst->Characters << "\" " << worst->Contrast
                       << ":1 of " << audit.Texts.size() << " texts\n";
            std::string error;
            const auto image = GulpaTest::PaintUi(items, size, glyphs, glyphs.Pixels(),
                                                  Gulpa::App::GlyphAtlas::kSize);
            EXPECT_TRUE(Gulpa::App::WritePng(kFolder / (name + ".png"), image, error)) << error;
        }
    }

    // Steps until done() holds (at most seconds of game time); the bot plays while `play`.
    bool RunUntil(const std::function<bool()>& done, double seconds, bool play = true) {
        const double end = world.GetClock().Now() + seconds;
        while (world.GetClock().Now() < end) {
            if (done())
                return true;
            const auto& scene = Gulpa::Scenes::LastGameplayScene();
            if (play && scene.Flow)
                Gulpa::App::PlayFrame(scene, pilot, bot);
            world.Step();
        }
        return done();
    }
    void Wait(double seconds) {
        RunUntil([] { return false; }, seconds, false);
    }

    void Started() { started = true; }

    static bool Active(const Engine::Component* component) {
        return component && component->GetGameObject().ActiveInHierarchy();
    }

    const std::filesystem::path kFolder{GULPA_SCREENS_DIR};
    GameTest::TempFolder dataDir;
    Engine::World world;
    Gulpa::App::GlyphAtlas glyphs;
    Gulpa::App::AutoplayBot bot;
    Gulpa::App::AttemptPilot pilot;
    std::ostringstream report;
    bool started = false;
};

TEST_F(ReadableScreensTest, EveryTextOfTheKeyScreensCanBeRead) {
    using Gulpa::Scenes::LastGameplayScene;
    Gulpa::Profile::SetLevel(2);
    Gulpa::GlobalPrefs::SetLastRateUsLevel(30000);  // no rate prompt in the way
    Gulpa::App::StartGame();
    world.Step();
    Capture("loading");

    ASSERT_TRUE(
        RunUntil([] { return LastGameplayScene().Flow && LastGameplayScene().Flow->HasStarted(); },
                 60.0, false));
    Wait(1.0);
    Capture("level-start");  // no coins: the boosters are offered for an advertisement
    ZarnKit::Currency::CurrencyManager::AddCurrency(Gulpa::Currency::Coins, 500, false);
    ZarnKit::Events::EventManager::DoFireOnBoosterTapUpdateEvent();
    world.Step();
    Capture("booster-shop");

    const auto& scene = LastGameplayScene();
    pilot.BeginAttempt();
    ASSERT_TRUE(RunUntil([&] { return started; }, 5.0));
    // Mid-play with score pop-ups in flight: several props falling close together.
    auto popupsInFlight = [&] {
        const Engine::Transform& popups = scene.Ui->ScorePopupUi->GetTransform();
        int flying = 0;
        for (std::size_t i = 0; i < popups.ChildCount(); ++i)
            flying += popups.GetChild(i).GetGameObject().ActiveSelf() ? 1 : 0;
        return flying >= 2;
    };
    ASSERT_TRUE(RunUntil(popupsInFlight, 30.0)) << "two props fall within the pop-ups' flight";
    Wait(0.3);
    Capture("mid-play");

    bot.SetSteering(false);
    auto fighting = [&] { return scene.Boss.Overlays->taptoFireUi->ActiveInHierarchy(); };
    // Standing still, the clock runs out before the target: the revive is offered.
    ASSERT_TRUE(RunUntil([&] { return Active(scene.Panels.TimeUp) || fighting(); }, 400.0));
    ASSERT_TRUE(Active(scene.Panels.TimeUp)) << "the clock ran out without the time-up panel";
    bot.Release();
    Wait(1.0);
    Capture("time-up");
    ASSERT_TRUE(RunUntil(fighting, 400.0));
    Wait(0.5);
    Capture("fight");
    // Every fire button in the fire panel and clear of the banner, and the hint right above the
    // panel, where holding fires.
    auto screenRect = [](const Engine::GameObject& o, Vector2 size) {
        return o.GetComponent<Engine::RectTransform>()->ScreenRect(size);
    };
    for (Vector2 size : kSizes) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" +
                     std::to_string(static_cast<int>(size.y)));
        const Engine::Rect banner = BannerStrip(size);
        const Engine::Rect panel = screenRect(scene.Boss.FireHolder->GetGameObject(), size);
        const auto buttons = Gulpa::Scenes::FireButtons(scene.Boss);
        ASSERT_FALSE(buttons.empty());
        for (const Engine::Button* button : buttons) {
            const Engine::Rect r = screenRect(button->GetGameObject(), size);
            EXPECT_GE(r.Min.y, banner.Max.y - 0.5f) << "a fire button under the banner";
            EXPECT_GE(r.Min.x, 0.f);
            EXPECT_LE(r.Max.x, size.x);
            EXPECT_LE(r.Max.y, panel.Max.y + 0.5f) << "a fire button above its panel";
        }
        const Engine::Rect hint = screenRect(*scene.Boss.Overlays->taptoFireUi, size);
        EXPECT_GE(hint.Min.y, panel.Max.y - 0.5f);
        EXPECT_LT(hint.Min.y - panel.Max.y, 0.05f * size.y)
            << "the hint sits right above the fire buttons";
    }

    ASSERT_TRUE(RunUntil([&] { return Active(scene.Panels.AttemptReward); }, 120.0));
    Wait(3.5);  // the plain claim pops in after 3 s
    Capture("reward");

    // The lost level again: the temporary boosters are offered (the first time with their tip).
    ASSERT_TRUE(
        RunUntil([&] { return scene.Boosters.TempMagnetBooster->ActiveInHierarchy(); }, 60.0));
    Wait(1.0);
    Capture("retry-boosters");

    std::ofstream(kFolder / "contrast.txt") << report.str();
    std::cout << report.str();
}

}  // namespace

namespace {

// The RAM threshold entry of the loading screen is a debugging aid: off by default, and when the
// setting asks for it, labelled and readable like the rest.
TEST_F(ReadableScreensTest, TheRamThresholdEntryShowsOnlyWhenTheDebugSettingAsksForIt) {
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "asked for" : "by default");
        if (asked)
            Engine::Settings::Set(Gulpa::Scenes::kShowRamThresholdSetting, true);
        Gulpa::App::StartGame();
        const auto& loading = Gulpa::Scenes::LastLoadingScene();
        EXPECT_EQ(loading.RamEntry->GetGameObject().ActiveInHierarchy(), asked);
        EXPECT_EQ(loading.RamConfirm->GetGameObject().ActiveInHierarchy(), asked);
        world.Step();
        Capture(asked ? "loading-ram-entry" : "loading");
    }
}

}  // namespace

// The booster widgets as the gameplay scene builds them: wired to their controllers, laid out on
// the canvas, and bought by a touch on the buy button.
#include <gtest/gtest.h>

#include <vector>

#include "Engine/Input/Input.h"
#include "Engine/Loop/Application.h"
#include "Engine/Loop/World.h"
#include "Engine/Prefs/Preferences.h"
#include "Engine/UI/RectTransform.h"
#include "Game/Boosters/BoosterTutorialController.h"
#include "Game/Boosters/PowerBooster.h"
#include "Game/Boosters/SizeBooster.h"
#include "Game/Boosters/TempBoosterTutorialController.h"
#include "Game/Boosters/TempMagnetBooster.h"
#include "Game/Boosters/TempSpeedBooster.h"
#include "Game/Boosters/TempTimeBooster.h"
#include "Game/Boosters/TimeBooster.h"
#include "Game/Data/GlobalPrefs.h"
#include "Game/Data/Profile.h"
#include "Kit/Currency/CurrencyManager.h"
#include "Kit/Events/EventManager.h"
#include "Scenes/GameplayScene.h"
#include "UI/RewardAdButton.h"

namespace {

using Gulpa::BoosterType;
using Gulpa::Currency;
using ZarnKit::Currency::CurrencyManager;

// Loads the real gameplay scene at a chosen level index and checks the booster widgets through the
// references the scene builder leaves behind. LoadLevel() stores the level, loads the scene and
// runs it until the level is up; Touch() then sends pointer events through the input queue, and
// the results are read from the profile, the currency and the widgets' texts. Preferences,
// currency and input are global state, so the fixture resets them on both sides of a test.
class BoosterWidgetsTest : public ::testing::Test {
protected:
    BoosterWidgetsTest() {
        Engine::Application::SetTargetFrameRate(50);
        Engine::Preferences::Reset();
        CurrencyManager::Reset();
        Engine::Input::Reset();
        Engine::Input::Install(world);
    }
    // Input is reset here while the world it was installed on still exists; the world member is
    // destroyed after this body.
    ~BoosterWidgetsTest() override {
        CurrencyManager::Reset();
        Engine::Input::Reset();
        Engine::Preferences::Reset();
        Engine::Application::SetTargetFrameRate(-1);
    }

    // The level index goes into the profile before the scene loads, because the flow picks its
    // level during the frames that follow. The result is a reference into the last gameplay
    // scene's record, not a copy, so it describes the widgets of the latest load.
    const Gulpa::Scenes::BoosterWidgetsRefs& LoadLevel(int levelIndex) {
        Gulpa::Profile::SetLevel(levelIndex);
        world.LoadSceneNow(Gulpa::Scenes::RegisterGameplayScene());
        world.RunFrames(5);  // the flow waits a frame, then loads the level
        return Gulpa::Scenes::LastGameplayScene().Boosters;
    }
    // The object must carry a RectTransform, as the component is used without a null check.
    static Engine::Rect ScreenRect(const Engine::GameObject& o) {
        return o.GetComponent<Engine::RectTransform>()->ScreenRect(Engine::Input::ScreenSize());
    }
    // The point is worked out once, before the press, so the release lands on the same spot even
    // if the widget moves or hides in between. Press and release get a frame each. The events
    // carry a screen position and not a target, so anything lying over the widget would take the
    // touch.
    void Touch(const Engine::GameObject& o) {
        const Engine::Vector2 point = ScreenRect(o).Center();
        Engine::Input::QueuePointerDown(0, point);
        world.RunFrames(1);
        Engine::Input::QueuePointerUp(0, point);
        world.RunFrames(1);
    }

    Engine::World world;
};

TEST_F(BoosterWidgetsTest, EveryWidgetIsBuiltAndWired) {
    const auto& b = LoadLevel(2);
    for (const void* p : std::vector<const void*>{b.TimeBooster,
                                                  b.SizeBooster,
                                                  b.PowerBooster,
                                                  b.TempTimeBooster,
                                                  b.TempMagnetBooster,
                                                  b.TempSpeedBooster,
                                                  b.TempBoosterTutorial,
                                                  b.Controller,
                                                  b.TempController,
                                                  b.Time,
                                                  b.Size,
                                                  b.Power,
                                                  b.TimeBuyButton,
                                                  b.SizeBuyButton,
                                                  b.PowerBuyButton,
                                                  b.TimeAdButton,
                                                  b.SizeAdButton,
                                                  b.PowerAdButton,
                                                  b.TempTime,
                                                  b.TempMagnet,
                                                  b.TempSpeed,
                                                  b.TempTimeAdButton,
                                                  b.TempMagnetAdButton,
                                                  b.TempSpeedAdButton,
                                                  b.Tutorial,
                                                  b.TutorialTimeHighlight,
                                                  b.TutorialSizeHighlight,
                                                  b.TutorialPowerHighlight,
                                                  b.TempTutorial,
                                                  b.TempTutorialTimeHighlight,
                                                  b.TempTutorialMagnetHighlight,
                                                  b.TempTutorialSpeedHighlight})
        EXPECT_NE(p, nullptr);
    // Samples of the wiring: each controller must hold the very button object listed in the
    // references, not merely some button.
    EXPECT_EQ(b.Time->boosterBtnTap, b.TimeBuyButton);
    EXPECT_EQ(b.Time->adBoosterBtn, b.TimeAdButton);
    EXPECT_EQ(b.TempMagnet->tempBoosterBtn, b.TempMagnetAdButton);
    EXPECT_EQ(b.TempTutorial->MagnetBooster_, b.TempMagnet);

    // After the load: the permanent boosters show the meta file's first levels; the temporary
    // ones and their tutorial wait for the monster sequence.
    EXPECT_TRUE(b.TimeBooster->ActiveInHierarchy());
    EXPECT_EQ(b.Time->boosterInfoText->GetText(), "Timer LVL.1");
    EXPECT_EQ(b.Time->boosterRewardText->GetText(), "+5s");
    EXPECT_EQ(b.Size->boosterRewardText->GetText(), "x1.1");
    EXPECT_EQ(b.Power->boosterCostText->GetText(), "35");
    EXPECT_FALSE(b.TempMagnetBooster->ActiveInHierarchy());
    EXPECT_FALSE(b.TempBoosterTutorial->ActiveInHierarchy());
    EXPECT_EQ(b.TempTime->inGameBoosterRewardText->GetText(), "+15s");
    EXPECT_FALSE(b.Tutorial->GetGameObject().ActiveSelf()) << "level index 2 has no tutorial";
}

TEST_F(BoosterWidgetsTest, TheWidgetsLieOnTheCanvasClearOfTheBannerAndOfEachOther) {
    const auto& b = LoadLevel(2);
    // The load leaves these hidden, so they are switched on by hand to have all six widgets on the
    // canvas together.
    for (auto* o : {b.TempTimeBooster, b.TempMagnetBooster, b.TempSpeedBooster})
        o->SetActive(true);
    const Engine::Vector2 screen = Engine::Input::ScreenSize();
    // The banner strip is 150 units of a 1920-unit-high canvas, scaled to the screen: on a screen
    // 960 high it is 75. It lies at the low end of y, hence the check on Min.y.
    const float banner = screen.y * 150.f / 1920.f;
    std::vector<Engine::Rect> rects;
    for (auto* o : {b.TimeBooster, b.SizeBooster, b.PowerBooster, b.TempTimeBooster,
                    b.TempMagnetBooster, b.TempSpeedBooster}) {
        SCOPED_TRACE(o->Name());
        const Engine::Rect r = ScreenRect(*o);
        EXPECT_GE(r.Min.x, 0.f);
        EXPECT_LE(r.Max.x, screen.x);
        EXPECT_GE(r.Min.y, banner);
        EXPECT_LE(r.Max.y, screen.y);
        // Two rectangles are clear of each other when one ends before the other begins on at least
        // one axis; shared edges are allowed. Comparing only with the rectangles already stored
        // tests each pair once, 15 pairs for six widgets.
        for (const Engine::Rect& other : rects)
            EXPECT_TRUE(r.Max.x <= other.Min.x || other.Max.x <= r.Min.x ||
                        r.Max.y <= other.Min.y || other.Max.y <= r.Min.y);
        rects.push_back(r);
    }
}

TEST_F(BoosterWidgetsTest, ATouchOnTheBuyButtonBuysAndPlayHidesTheRow) {
    Gulpa::GlobalPrefs::SetLastRateUsLevel(100);  // the rate prompt would cover the row
    const auto& b = LoadLevel(2);
    // Exactly the price of the first Timer upgrade: the purchase below takes the level from 1 to 2
    // and leaves a balance of 0.
    CurrencyManager::AddCurrency(Currency::Coins, 30, false);
    Touch(b.TimeBuyButton->GetGameObject());
    EXPECT_EQ(Gulpa::Profile::CurrentBoosterLevel_Get(BoosterType::Timer), 2);
    EXPECT_EQ(CurrencyManager::GetCurrency(Currency::Coins), 0);
    EXPECT_EQ(b.Time->boosterInfoText->GetText(), "Timer LVL.2");

    // Starting play hides the whole row, the widget just bought from as well as one that was not
    // touched.
    ZarnKit::Events::EventManager::DoFireStartGameEvent();
    EXPECT_FALSE(b.TimeBooster->ActiveInHierarchy());
    EXPECT_FALSE(b.PowerBooster->ActiveInHierarchy());
}

TEST_F(BoosterWidgetsTest, TheFirstRealLevelsTutorialIsTappedThrough) {
    const auto& b = LoadLevel(1);
    ASSERT_TRUE(b.TutorialTimeHighlight->ActiveInHierarchy());
    // Tapped in the order Timer, Size, Power. The two frames inside each Touch let the tutorial
    // react before the next highlight is pressed.
    for (auto* highlight :
         {b.TutorialTimeHighlight, b.TutorialSizeHighlight, b.TutorialPowerHighlight})
        Touch(*highlight);
    // No coins were added in this test, unlike the purchase test, yet each permanent booster must
    // have gone from level 1 to 2.
    for (BoosterType type : {BoosterType::Timer, BoosterType::Size, BoosterType::Power})
        EXPECT_EQ(Gulpa::Profile::CurrentBoosterLevel_Get(type), 2);
    EXPECT_FALSE(b.Tutorial->GetGameObject().ActiveSelf());
}

TEST_F(BoosterWidgetsTest, TheTutorialLeavesWithTheRowWhenPlayStartsAndComesBackAfterALoad) {
    const auto& b = LoadLevel(1);
    ASSERT_TRUE(b.TutorialTimeHighlight->ActiveInHierarchy());
    ZarnKit::Events::EventManager::DoFireStartGameEvent();
    EXPECT_FALSE(b.TimeBooster->ActiveInHierarchy());
    EXPECT_FALSE(b.TutorialTimeHighlight->ActiveInHierarchy());
    // Not tapped: the next load of the level offers it again.
    ZarnKit::Events::EventManager::DoFireResetartLevelEvent();
    // The restart is given three frames to load the level. The same references are used
    // afterwards, so the widgets must survive a restart instead of being built anew.
    world.RunFrames(3);
    EXPECT_TRUE(b.TutorialTimeHighlight->ActiveInHierarchy());
}

TEST_F(BoosterWidgetsTest, TheTutorialLevelShowsNoBooster) {
    const auto& b = LoadLevel(0);
    for (auto* o : {b.TimeBooster, b.SizeBooster, b.PowerBooster, b.TempTimeBooster,
                    b.TempMagnetBooster, b.TempSpeedBooster, b.TempBoosterTutorial})
        EXPECT_FALSE(o->ActiveInHierarchy()) << o->Name();
    // ActiveInHierarchy also counts a hidden parent, so this holds whether the tutorial itself or
    // something above it is switched off.
    EXPECT_FALSE(b.Tutorial->GetGameObject().ActiveInHierarchy());
}

}  // namespace

// The panels as the gameplay scene builds them: handed to the UI controller, hidden until
// opened, their buttons reachable on the screen, and one attempt's reward claimed through them.
#include <gtest/gtest.h>

#include "Engine/Device/Device.h"
#include "Engine/Input/Input.h"
#include "Engine/Loop/Application.h"
#include "Engine/Loop/World.h"
#include "Engine/Prefs/Preferences.h"
#include "Game/Data/Profile.h"
#include "Kit/Currency/CurrencyManager.h"
#include "Kit/Events/EventManager.h"
#include "Scenes/GameplayScene.h"
#include "UI/AttemptRewardUi.h"
#include "UI/CurrencyUi.h"
#include "UI/CurrencyView.h"
#include "UI/MultiplierSpinnerView.h"
#include "UI/TimeUpUi.h"
#include "UI/TutorialView.h"
#include "UI/UiController.h"

namespace {

using ZarnKit::Currency::CurrencyManager;

// The currency balance is reset along with preferences and input because the claim test compares
// the whole balance with one reward, which holds if the balance starts at zero. The target frame
// rate is global too, so the destructor sets it back to -1.
class GamePanelsTest : public ::testing::Test {
protected:
    GamePanelsTest() {
        Engine::Application::SetTargetFrameRate(50);
        Engine::Preferences::Reset();
        CurrencyManager::Reset();
        Engine::Input::Reset();
        Engine::Input::Install(world);
    }
    ~GamePanelsTest() override {
        Engine::Input::Reset();
        CurrencyManager::Reset();
        Engine::Preferences::Reset();
        Engine::Application::SetTargetFrameRate(-1);
    }
    // The level is stored before the scene loads, since the scene's flow picks its level from the
    // profile. The result is a reference to the last build's record, so a test that loaded the
    // scene a second time could not use it to look at the first build.
    const Gulpa::Scenes::GameplaySceneRefs& Load(int level) {
        Gulpa::Profile::SetLevel(level);
        world.LoadSceneNow(Gulpa::Scenes::RegisterGameplayScene());
        world.RunFrames(5);
        return Gulpa::Scenes::LastGameplayScene();
    }
    // The width must be above zero, so a widget collapsed to no width fails even when its position
    // is fine. The borders are inclusive: a right edge at exactly 1080 still counts as on the
    // screen.
    static bool OnScreen(const Engine::Component& widget) {
        const Engine::Rect r =
            widget.GetComponent<Engine::RectTransform>()->ScreenRect({1080.f, 1920.f});
        return r.Size().x > 0.f && r.Min.x >= 0.f && r.Min.y >= 0.f && r.Max.x <= 1080.f &&
               r.Max.y <= 1920.f;
    }

    Engine::World world;
};

TEST_F(GamePanelsTest, PanelsAreWiredHiddenAndTheirButtonsOnScreen) {
    const auto& scene = Load(3);
    const Gulpa::Scenes::GamePanelsRefs& p = scene.Panels;
    // These compare pointers: the controller must hold the very panels that the builder reports,
    // not others of the same type.
    EXPECT_EQ(scene.Ui->TimeUpUi, p.TimeUp);
    EXPECT_EQ(scene.Ui->AttemptRewardUi, p.AttemptReward);
    EXPECT_EQ(scene.Ui->RewardAnimUi, p.RewardAnimator);
    EXPECT_EQ(scene.Ui->TutorialUi, p.Tutorial);
    EXPECT_EQ(p.Spinner->RvBtn, p.MultiplierAdButton);
    EXPECT_FALSE(p.Spinner->SpinZones.empty()) << "the dial's asset was read";
    EXPECT_EQ(p.CoinsView->cType, Gulpa::Currency::Coins);
    EXPECT_EQ(p.GemsView->cType, Gulpa::Currency::Gems);
    // ActiveInHierarchy also covers a panel hidden through an inactive parent, which its own flag
    // would not show.
    for (const Engine::Component* panel :
         std::initializer_list<const Engine::Component*>{p.TimeUp, p.AttemptReward, p.Tutorial})
        EXPECT_FALSE(panel->GetGameObject().ActiveInHierarchy()) << panel->GetGameObject().Name();
    EXPECT_TRUE(p.CoinsView->GetGameObject().ActiveInHierarchy());
    // No panel has been opened at this point, so the buttons' rectangles must be right before
    // their panel is first shown.
    for (const Engine::Component* button : std::initializer_list<const Engine::Component*>{
             p.ReviveAdButton, p.ReviveDeclineButton, p.MultiplierAdButton, p.ClaimButton,
             p.TutorialOkButton, p.CoinsView, p.GemsView})
        EXPECT_TRUE(OnScreen(*button)) << button->GetGameObject().Name();
}

TEST_F(GamePanelsTest, TutorialLevelShowsTheTutorialAndHidesTheCurrencyBar) {
    // Level 0 is the tutorial level; the test above uses level 3, where the same three objects are
    // in the opposite state.
    const auto& scene = Load(0);
    EXPECT_TRUE(scene.Panels.Tutorial->GetGameObject().ActiveSelf());
    EXPECT_FALSE(scene.Panels.CoinsView->GetGameObject().ActiveSelf());
    EXPECT_FALSE(scene.Panels.GemsView->GetGameObject().ActiveSelf());
}

TEST_F(GamePanelsTest, AClaimedRewardLoadsTheNextAttempt) {
    const auto& scene = Load(3);
    const Gulpa::Scenes::GamePanelsRefs& p = scene.Panels;
    // Stands in for playing the attempt to its end. No frame runs before the next check, so the
    // panel has to open within the event call itself.
    ZarnKit::Events::EventManager::DoFireCompletedMonsterSequenceEvent();
    ASSERT_TRUE(p.AttemptReward->GetGameObject().ActiveSelf());
    EXPECT_TRUE(p.Spinner->IsSpinning());
    world.RunFor(3.2);
    // The claim and the payment are both checked without running a frame, so the click must
    // complete them at once.
    p.ClaimButton->Click();
    EXPECT_TRUE(p.AttemptReward->HasClaimed());
    const double coins = CurrencyManager::GetCurrency(Gulpa::Currency::Coins);
    EXPECT_DOUBLE_EQ(coins, p.AttemptReward->CoinsReward());
    // Leaves time for the coins to fly and for the next attempt to load; after that the panel is
    // closed and no animated coin is left alive.
    world.RunFor(2.1);
    EXPECT_FALSE(p.AttemptReward->GetGameObject().ActiveSelf()) << "the next load hid it";
    EXPECT_EQ(p.RewardAnimator->LiveCoinCount(), 0u);
}

}  // namespace

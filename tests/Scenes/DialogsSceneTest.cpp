// The dialogs as the gameplay scene builds them: loading the scene again keeps one copy of each
// persistent dialog, the widgets lie on the screen, and the connectivity watch that the game flow
// starts reaches the built dialog.
#include <gtest/gtest.h>

#include "Engine/Device/Device.h"
#include "Engine/Input/Input.h"
#include "Engine/Loop/Application.h"
#include "Engine/Loop/World.h"
#include "Engine/Prefs/Preferences.h"
#include "Engine/UI/RectTransform.h"
#include "Kit/Events/EventManager.h"
#include "Platform/Store/StorePage.h"
#include "Scenes/GameplayScene.h"
#include "UI/Dialogs/AdsMessagesView.h"
#include "UI/Dialogs/ConnectivityDialogView.h"
#include "UI/Dialogs/ConnectivityDialogViewRefs.h"
#include "UI/Dialogs/InternetCheck.h"
#include "UI/Dialogs/NeverSleep.h"
#include "UI/Dialogs/RateUs.h"
#include "UI/Dialogs/RateUsController.h"

namespace {

// Preferences, the device, the store page and input are reached through static calls, so their
// state is not held by the world and would pass from test to test. The constructor and the
// destructor therefore both reset them. The world is a member: it is built before the
// constructor's body installs input on it, and it is still alive while the destructor's body runs.
class DialogsSceneTest : public ::testing::Test {
protected:
    DialogsSceneTest() {
        Engine::Application::SetTargetFrameRate(50);
        Engine::Preferences::Reset();
        Engine::Device::Reset();
        Platform::StorePage::Reset();
        Engine::Input::Reset();
        Engine::Input::Install(world);
    }
    ~DialogsSceneTest() override {
        Engine::Input::Reset();
        Platform::StorePage::Reset();
        Engine::Device::Reset();
        Engine::Preferences::Reset();
        Engine::Application::SetTargetFrameRate(-1);
    }

    template <class T>
    std::size_t CountOf() const {
        std::size_t count = 0;
        // Sums components, not objects, so two copies on one object count as two.
        world.ForEachObject([&](Engine::GameObject& o) { count += o.GetComponents<T>().size(); });
        return count;
    }

    Engine::World world;
};

TEST_F(DialogsSceneTest, LoadingTheSceneAgainKeepsOneCopyOfEachPersistentDialog) {
    const int scene = Gulpa::Scenes::RegisterGameplayScene();
    world.LoadSceneNow(scene);
    world.RunFrames(3);
    // Copied by value, because after the reload LastGameplayScene() gives the new build's
    // references and a reference would be compared with itself.
    const Gulpa::Scenes::DialogsRefs first = Gulpa::Scenes::LastGameplayScene().Dialogs;
    world.LoadSceneNow(scene);
    world.RunFrames(3);
    const Gulpa::Scenes::DialogsRefs second = Gulpa::Scenes::LastGameplayScene().Dialogs;

    EXPECT_EQ(CountOf<Gulpa::ConnectivityDialogView>(), 1u);
    EXPECT_EQ(CountOf<Gulpa::AdsMessagesView>(), 1u);
    EXPECT_EQ(CountOf<Gulpa::NeverSleep>(), 1u);
    // A count of one would also hold if the reload had replaced the first copy. Equal pointers
    // show that the first one survived and that the new scene's references lead to it.
    EXPECT_EQ(second.Connectivity, first.Connectivity);
    EXPECT_EQ(second.AdToast, first.AdToast);
    EXPECT_EQ(second.ScreenKeeper, first.ScreenKeeper);
    EXPECT_EQ(second.ConnectivityOkButton, first.ConnectivityOkButton);
    // The scene's own dialogs are the new scene's.
    EXPECT_EQ(CountOf<Gulpa::InternetCheck>(), 1u);
    EXPECT_EQ(CountOf<Gulpa::RateUsController>(), 1u);
    EXPECT_EQ(CountOf<Gulpa::RateUs>(), 1u);
    EXPECT_TRUE(Engine::Device::KeepScreenOn());
}

TEST_F(DialogsSceneTest, TheFlowsConnectivityWatchShowsTheBuiltDialogOnScreen) {
    // Set before the load, so the watch finds no network from its first look.
    Engine::Device::OverrideReachability(Engine::NetworkReachability::NotReachable);
    world.LoadSceneNow(Gulpa::Scenes::RegisterGameplayScene());
    const Gulpa::Scenes::DialogsRefs refs = Gulpa::Scenes::LastGameplayScene().Dialogs;
    Engine::GameObject* dialog = refs.Connectivity->m_Refs->m_UIObject;
    world.RunFor(2.5);
    // Hidden at 2.5 s and shown at 3.5 s: the watch has to open the dialog between the two.
    EXPECT_FALSE(dialog->ActiveSelf());
    world.RunFor(1.0);
    ASSERT_TRUE(dialog->ActiveSelf());

    const Engine::Rect screen{{0.f, 0.f}, {1080.f, 1920.f}};
    for (Engine::Button* button : {refs.ConnectivityOkButton, refs.OverlayTryAgainButton,
                                   refs.LegacyRateUsYesButton, refs.LegacyRateUsCrossButton}) {
        // The rectangle is axis-aligned, so its two opposite corners inside the screen put all of
        // it inside. This test opens neither the overlay nor the rate prompt; their buttons are
        // measured as they were laid out.
        const Engine::Rect r = button->GetComponent<Engine::RectTransform>()->ScreenRect();
        EXPECT_TRUE(screen.Contains(r.Min) && screen.Contains(r.Max))
            << button->GetGameObject().Name();
    }
}

}  // namespace

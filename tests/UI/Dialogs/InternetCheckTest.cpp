// The remote-switchable no-internet overlay: hidden on the first frame, checks in real time 1 s
// after it and every 5 s (only when switched on remotely), slows the game to 0.0001 while shown,
// keeps one try-again listener while shown and none after, and resets the time scale to 1 on every
// successful check.
#include "Engine/Time/Time.h"
#include "Game/Configurations/RemoteConfig.h"
#include "UI/Dialogs/DialogsTestSupport.h"
#include "UI/Dialogs/InternetCheck.h"

using Gulpa::InternetCheck;
using ZarnKit::Configurations::RemoteConfig;

namespace {

class InternetCheckTest : public DialogsTest::DialogsWorldTest {
protected:
    void Build() {
        Engine::GameObject* holder = Engine::GameObject::Create("InternetCheck");
        check = holder->AddComponent<InternetCheck>();
        check->internetDialog = Child("Overlay", *holder);
        check->tryAgainButton = ButtonUnder("TryAgain", *check->internetDialog);
    }

    bool Shown() const { return check->internetDialog->ActiveSelf(); }
    std::size_t TryAgainListeners() const {
        return check->tryAgainButton->OnClick().ListenerCount();
    }

    InternetCheck* check = nullptr;
};

TEST_F(InternetCheckTest, SwitchedOffRemotelyItOnlyHidesTheOverlay) {
    SetOnline(false);
    Build();
    world.RunFor(12.0);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Engine::Time::TimeScale(), 1.f);
    EXPECT_EQ(TryAgainListeners(), 0u);
}

TEST_F(InternetCheckTest, OfflineSlowsTheGameWithOneTryAgainListenerUntilACheckSucceeds) {
    RemoteConfig::enable_no_internet = true;
    SetOnline(false);
    Build();
    world.Step();
    EXPECT_FALSE(Shown());  // the first frame hides it
    world.RunFor(1.0);
    ASSERT_TRUE(Shown());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0001f);
    EXPECT_EQ(TryAgainListeners(), 1u);

    // Repeated offline checks (automatic and tapped) add no second listener.
    const double gameTime = Engine::Time::GameTime();
    world.RunFor(10.0);
    check->tryAgainButton->Click();
    EXPECT_EQ(TryAgainListeners(), 1u);
    // Slowed, not stopped: game time still creeps on.
    const double advanced = Engine::Time::GameTime() - gameTime;
    EXPECT_GT(advanced, 0.0);
    EXPECT_LT(advanced, 0.01);

    SetOnline(true);
    check->tryAgainButton->Click();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Engine::Time::TimeScale(), 1.f);
    EXPECT_EQ(TryAgainListeners(), 0u);
}

TEST_F(InternetCheckTest, TheOverlayLeavesByItselfWhenTheConnectionReturns) {
    RemoteConfig::enable_no_internet = true;
    SetOnline(false);
    Build();
    world.RunFor(1.1);
    ASSERT_TRUE(Shown());
    SetOnline(true);
    world.RunFor(5.0);  // checks keep their pace in real time while the game is slowed
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Engine::Time::TimeScale(), 1.f);
}

TEST_F(InternetCheckTest, EverySuccessfulCheckSetsTheTimeScaleBackToOne) {
    RemoteConfig::enable_no_internet = true;
    SetOnline(true);
    Build();
    world.RunFor(1.1);
    Engine::Time::SetTimeScale(0.5f);
    world.RunFor(5.0);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.f);
    EXPECT_FALSE(Shown());
}

}  // namespace

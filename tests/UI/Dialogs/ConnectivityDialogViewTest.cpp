// The no-internet dialog: polls of the device's reachability in real time (3 s after the start
// announcement, then every second), showing and hiding with one analytics event per change, and
// the OK button and hub query that re-check the last polled status without polling.
#include "Engine/Core/Template.h"
#include "Engine/Time/Time.h"
#include "Kit/Events/EventManager.h"
#include "UI/Dialogs/ConnectivityDialogView.h"
#include "UI/Dialogs/ConnectivityDialogViewRefs.h"
#include "UI/Dialogs/DialogsTestSupport.h"

using Gulpa::ConnectivityDialogView;
using ZarnKit::Events::EventManager;

namespace {

const std::string kShown = "UI_Shown:no_internet_dialog";
const std::string kHidden = "UI_Hidden:no_internet_dialog";

class ConnectivityDialogViewTest : public DialogsTest::DialogsWorldTest {
protected:
    ConnectivityDialogViewTest() {
        // Built as the scene builds it: references wired before Awake and OnEnable. The OK button
        // sits outside the dialog here, so that it can be pressed while the dialog is hidden.
        Engine::Instantiate({"ConnectivityDialog", [this](Engine::GameObject& root) {
                                 refs = root.AddComponent<Gulpa::ConnectivityDialogViewRefs>();
                                 view = root.AddComponent<ConnectivityDialogView>();
                                 view->m_Refs = refs;
                                 refs->m_UIObject = Child("Dialog", root);
                                 refs->m_Dialogue = Child("Box", *refs->m_UIObject);
                                 refs->m_ConnectingText = Child("Connecting", *refs->m_UIObject);
                                 refs->m_OkButton = ButtonUnder("Ok", root);
                                 refs->m_UIObject->SetActive(false);
                                 refs->m_Dialogue->SetActive(false);
                             }});
    }

    bool Shown() const { return refs->m_UIObject->ActiveSelf(); }

    Gulpa::ConnectivityDialogViewRefs* refs = nullptr;
    ConnectivityDialogView* view = nullptr;
};

TEST_F(ConnectivityDialogViewTest, OfflineFromTheStartShowsAtTheFirstPollAndHidesWhenOnline) {
    SetOnline(false);
    Engine::Time::SetTimeScale(0.f);  // the polls run in real time
    EventManager::DoFireStartConnectionUpdateEvent();

    world.RunFor(2.9);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(DesignEvents().empty());

    world.RunFor(0.2);
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(refs->m_Dialogue->ActiveSelf());
    EXPECT_FALSE(refs->m_ConnectingText->ActiveSelf());
    EXPECT_FALSE(view->ConnectionStatus());

    world.RunFor(5.0);  // five more offline polls: still one report
    EXPECT_EQ(DesignEvents(), std::vector<std::string>{kShown});

    SetOnline(true);
    world.RunFor(1.05);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(view->ConnectionStatus());
    world.RunFor(3.0);
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{kShown, kHidden}));
}

TEST_F(ConnectivityDialogViewTest, OnlineAtTheFirstPollReportsNothingThenFollowsEverySecond) {
    SetOnline(true);
    EventManager::DoFireStartConnectionUpdateEvent();
    world.RunFor(3.1);
    EXPECT_TRUE(view->ConnectionStatus());
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(DesignEvents().empty());

    SetOnline(false);
    world.RunFor(1.05);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(DesignEvents(), std::vector<std::string>{kShown});
}

TEST_F(ConnectivityDialogViewTest, OkButtonAndQueryRecheckTheLastPolledStatusWithoutPolling) {
    SetOnline(true);  // not polled yet: the status still says offline
    refs->m_OkButton->Click();
    EXPECT_TRUE(Shown());

    EventManager::DoFireStartConnectionUpdateEvent();
    world.RunFor(3.05);
    ASSERT_FALSE(Shown());

    SetOnline(false);  // gone, but not polled yet: the status still says online
    refs->m_OkButton->Click();
    EXPECT_TRUE(EventManager::DoFireCheckInternetConnectivityEvent());
    EXPECT_FALSE(Shown());

    world.RunFor(1.0);
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(EventManager::DoFireCheckInternetConnectivityEvent());
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{kShown, kHidden, kShown}));
}

TEST_F(ConnectivityDialogViewTest, InactiveDialogNeitherListensNorPolls) {
    SetOnline(false);
    EventManager::DoFireStartConnectionUpdateEvent();
    view->GetGameObject().SetActive(false);  // also stops the poll already started
    world.RunFor(4.0);
    EventManager::DoFireStartConnectionUpdateEvent();
    refs->m_OkButton->Click();
    world.RunFor(4.0);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(DesignEvents().empty());
}

}  // namespace

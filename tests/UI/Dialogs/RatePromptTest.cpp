// The rate-the-game prompts: when the prompt is due (level number against the remote start level
// and the stored LastRateUsLevel), what its close and rate buttons store and open, and the older
// prompt's yes and cross.
#include <limits>

#include "Engine/Resources/Settings.h"
#include "Game/Configurations/RemoteConfig.h"
#include "Game/Data/GlobalPrefs.h"
#include "Game/Data/Profile.h"
#include "Kit/Database/DatabaseManager.h"
#include "Kit/Events/EventManager.h"
#include "UI/Dialogs/DialogsTestSupport.h"
#include "UI/Dialogs/RateUs.h"
#include "UI/Dialogs/RateUsController.h"
#include "UI/Dialogs/ViewRateUs.h"

using Gulpa::GlobalPrefs;
using Gulpa::Profile;
using Gulpa::RateUsController;
using Platform::StorePage;
using ZarnKit::Configurations::RemoteConfig;
using ZarnKit::Events::EventManager;

namespace {

// Puts the rating prompts through whole rounds: a level index is set, a first frame or the
// attempt-completed event makes RateUsController decide, and the buttons of ViewRateUs then hide
// the panel and store the level that governs the next decision. Controller and view share the one
// panel wired by the fixture, so a controller is built only in the tests about offering. Level
// indexes count from zero, while start and stored levels are level numbers, one higher. RateUs is
// tested by itself, through direct calls of its click methods.
const std::string kOwnStoreLink = "https://play.google.com/store/apps/details?id=com.gulpa.game";

class RatePromptTest : public DialogsTest::DialogsWorldTest {
protected:
    RatePromptTest() {
        panel = Engine::GameObject::Create("RateUsPanel");
        view = panel->AddComponent<Gulpa::ViewRateUs>();
        view->btnClose = ButtonUnder("Close", *panel);
        view->btnRateUs = ButtonUnder("Rate", *panel);
        // The panel is the view's own object, so hiding it also deactivates the view and its two
        // child buttons.
        view->pnlRateUs = panel;
        panel->SetActive(false);
    }
    void BuildController() {
        controller =
            Engine::GameObject::Create("RateUsController")->AddComponent<RateUsController>();
        // Assigned after AddComponent has returned, which is early enough because the controller
        // first offers the panel in the next world step.
        controller->pnlRateUs = panel;
    }
    // Plays to the end of an attempt at this level index.
    void CompleteAttemptAt(int levelIndex) {
        // The level must be in place before the event: the controller decides while the event is
        // being fired, and the tests read Shown() without a step in between.
        Profile::SetLevel(levelIndex);
        EventManager::DoFireGameCompletedEvent();
    }
    bool Shown() const { return panel->ActiveSelf(); }

    Engine::GameObject* panel = nullptr;
    Gulpa::ViewRateUs* view = nullptr;
    RateUsController* controller = nullptr;
};

struct DueCase {
    int StartLevel;
    int Stored;  // -1: nothing stored
    int LevelIndex;
    bool Due;
};

TEST_F(RatePromptTest, ThePromptIsDueFromTheLargerOfStartLevelAndStoredLevel) {
    // Due means index + 1 >= max(start, stored). With start 3 and stored 6, index 4 is level 5 and
    // too early, while index 5 is level 6 and due. A stored 1 does not bring the prompt forward:
    // start 3 still rules, so index 2 is the first one due.
    const DueCase cases[] = {
        {3, -1, 0, false},
        {3, -1, 1, false},
        {3, -1, 2, true},
        {3, -1, 40, true},
        {3, 6, 4, false},
        {3, 6, 5, true},
        {3, 1, 2, true},
        {1, -1, 0, true},
        {3, 30000, 29998, false},
        {3, 30000, 29999, true},
        {3, -1, std::numeric_limits<int>::max(), true},  // the level number does not wrap
    };
    for (const DueCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.StartLevel << ", stored " << c.Stored
                                        << ", index " << c.LevelIndex);
        // Cleared first, so that a case with -1 does not see the level stored by the case before
        // it.
        Engine::Preferences::Reset();
        RemoteConfig::rateus_start_level = c.StartLevel;
        if (c.Stored >= 0)
            GlobalPrefs::SetLastRateUsLevel(c.Stored);
        Profile::SetLevel(c.LevelIndex);
        EXPECT_EQ(RateUsController::IsRateUsDue(), c.Due);
    }
}

TEST_F(RatePromptTest, TheControllerOffersOnItsFirstFrameWhenDue) {
    for (const auto& [levelIndex, offered] : {std::pair{1, false}, std::pair{2, true}}) {
        SCOPED_TRACE(levelIndex);
        panel->SetActive(false);
        Profile::SetLevel(levelIndex);
        BuildController();
        EXPECT_FALSE(Shown());  // not before its first frame
        world.Step();
        EXPECT_EQ(Shown(), offered);
        // The old controller has to go before the next pass builds its own, or two of them would
        // share the panel.
        Engine::Destroy(&controller->GetGameObject());
        world.Step();
    }
}

TEST_F(RatePromptTest, AfterACloseAtLevelIndexTwoThePromptReturnsAtIndexFive) {
    BuildController();
    world.Step();
    CompleteAttemptAt(1);
    EXPECT_FALSE(Shown());
    CompleteAttemptAt(2);
    ASSERT_TRUE(Shown());

    view->btnClose->Click();
    EXPECT_FALSE(Shown());
    // Level index 2, plus the interval of 3, plus the 1 that turns an index into a level number: 6
    // is stored.
    EXPECT_EQ(GlobalPrefs::LastRateUsLevel(), 2 + 3 + 1);
    // These are level numbers 3 to 5, all below the stored 6; index 5 is level 6 and the first to
    // reach it.
    for (int index : {2, 3, 4}) {
        CompleteAttemptAt(index);
        EXPECT_FALSE(Shown()) << index;
    }
    CompleteAttemptAt(5);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(StorePage::Opened().empty());
}

TEST_F(RatePromptTest, RatingOpensTheStorePageAndThePromptNeverReturns) {
    BuildController();
    Profile::SetLevel(2);
    world.Step();
    ASSERT_TRUE(Shown());

    view->btnRateUs->Click();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(GlobalPrefs::LastRateUsLevel(), Gulpa::ViewRateUs::kRatedLevel);
    EXPECT_EQ(StorePage::Opened(), std::vector<std::string>{kOwnStoreLink});
    // The rating is kept as a very high stored level, so the ordinary due rule holds the prompt
    // back. Index 29000 is level 29001 and must still lie below kRatedLevel.
    for (int index : {3, 100, 29000}) {
        CompleteAttemptAt(index);
        EXPECT_FALSE(Shown()) << index;
    }
}

TEST_F(RatePromptTest, AMalformedApplicationIdOpensNothingButTheRatingIsStillKept) {
    Engine::Settings::Set("ApplicationId", "com.gulpa.game --new-window file:///etc");
    // Opened by hand with no controller built, so only the view's button is at work.
    panel->SetActive(true);
    view->btnRateUs->Click();
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(StorePage::Opened().empty());
    EXPECT_EQ(log.Problems().size(), 1u);
    EXPECT_EQ(GlobalPrefs::LastRateUsLevel(), Gulpa::ViewRateUs::kRatedLevel);
}

TEST_F(RatePromptTest, AHugeRemoteIntervalDoesNotWrapTheStoredLevel) {
    // Index 7 plus this interval plus 1 does not fit an int; the stored level stops at the largest
    // int. Had it wrapped to a negative number, the start level alone would decide and the prompt
    // would be back at once.
    RemoteConfig::rateus_level_interval = std::numeric_limits<int>::max();
    Profile::SetLevel(7);
    panel->SetActive(true);
    view->btnClose->Click();
    EXPECT_EQ(GlobalPrefs::LastRateUsLevel(), std::numeric_limits<int>::max());
}

TEST_F(RatePromptTest, InactiveControllerIgnoresCompletedAttempts) {
    BuildController();
    world.Step();
    controller->GetGameObject().SetActive(false);
    // Index 10 is level 11, far enough for an active controller with start level 3 to offer the
    // prompt.
    CompleteAttemptAt(10);
    EXPECT_FALSE(Shown());
}

TEST_F(RatePromptTest, OlderPromptYesRemembersTheRatingAndOpensTheStoreCrossOnlyHides) {
    Engine::GameObject* yesPrompt = Engine::GameObject::Create("RateUs");
    yesPrompt->AddComponent<Gulpa::RateUs>()->OnYesClick();
    EXPECT_FALSE(yesPrompt->ActiveSelf());
    // The default of -1 tells a value never stored apart from a stored one.
    EXPECT_EQ(ZarnKit::Database::DatabaseManager::GetInt("HAS_RATED_BEFORE_KEY", -1), 1);
    EXPECT_FALSE(Engine::Preferences::HasKey("HAS_RATED_BEFORE_KEY"));  // stored scrambled
    EXPECT_EQ(StorePage::Opened(), std::vector<std::string>{kOwnStoreLink});

    // Wipes what the yes click stored and opened, otherwise the checks on the cross click would
    // see its results.
    Engine::Preferences::Reset();
    StorePage::Reset();
    Engine::GameObject* crossPrompt = Engine::GameObject::Create("RateUs");
    crossPrompt->AddComponent<Gulpa::RateUs>()->OnCrossClick();
    EXPECT_FALSE(crossPrompt->ActiveSelf());
    EXPECT_EQ(ZarnKit::Database::DatabaseManager::GetInt("HAS_RATED_BEFORE_KEY", -1), -1);
    EXPECT_TRUE(StorePage::Opened().empty());
}

}  // namespace

/*
 * Checks how three temporary boosters behave when a level loads, when their reward action runs and
 * when a tutorial click grants one. The fixture hands the boosters to a controller, fires the load
 * event and then shows all three, so a test starts from visible, unused boosters. Invoking a
 * button's reward action stands for a granted press; its effects are read back from the recorded
 * traffic, the log and the analytics list. Traffic is emptied each time it is taken, while
 * analytics entries pile up, so the order of reads matters within a test.
 */
#include <gtest/gtest.h>

#include "Game/Boosters/BoosterTestSupport.h"

using namespace BoosterTest;
using Gulpa::Profile;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The three temporary boosters with their controller, shown as the monster sequence shows them,
// on level index 3 (attempt count 2).
class TemporaryBoosterTest : public BoosterWorldTest {
protected:
    TemporaryBoosterTest() {
        controller->tempTimeBooster = time;
        controller->tempMagnetBooster = magnet;
        controller->tempSpeedBooster = speed;
        Profile::SetLevel(3);
        // Two updates bring level 3 to two attempts, which gives the "3 2" at the end of the
        // expected analytics lines.
        Profile::AttemptsCount_Update(3);
        Profile::AttemptsCount_Update(3);
        ZarnKit::Events::EventManager::DoFireGameLoadingCompleteEvent();
        for (Gulpa::TempBoosterBase* b :
             std::initializer_list<Gulpa::TempBoosterBase*>{time, magnet, speed})
            b->GetGameObject().SetActive(true);
        // Drops what the setup itself produced, so the first read in a test holds only that test's
        // effects.
        traffic.Take();
        log.Clear();
    }

    Gulpa::TempTimeBooster* time = MakeTempBooster<Gulpa::TempTimeBooster>("TempTime");
    Gulpa::TempMagnetBooster* magnet = MakeTempBooster<Gulpa::TempMagnetBooster>("TempMagnet");
    Gulpa::TempSpeedBooster* speed = MakeTempBooster<Gulpa::TempSpeedBooster>("TempSpeed");
    Gulpa::TempBoosterController* controller = Engine::GameObject::Create("TempBoosterController")
                                                   ->AddComponent<Gulpa::TempBoosterController>();
};

// The test body triggers nothing: the texts it reads were written by the load event in the
// constructor.
TEST_F(TemporaryBoosterTest, ALoadRefreshesTheRewardTexts) {
    EXPECT_EQ(time->inGameBoosterRewardText->GetText(), "+7.9s");
    EXPECT_EQ(magnet->inGameBoosterRewardText->GetText(), "x");
    EXPECT_EQ(speed->inGameBoosterRewardText->GetText(), "x1.5");
}

TEST_F(TemporaryBoosterTest, EachBoosterFiresItsEffectAndHidesInTheSameStep) {
    struct Case {
        Gulpa::TempBoosterBase* booster;
        const char* logLine;
        std::vector<std::string> traffic;
        const char* analytics;
    };
    for (const Case& c :
         {Case{time, "TempTimmerBooster Fired", {"temptime 7"}, "boost_time_temp_used 3 2"},
          Case{magnet,
               "TempMagnetBooster Fired",
               {"sound TempBooster_Magnet", "tempmagnet"},
               "boost_magnet_used 3 2"},
          Case{speed, "TempSpeedBooster Fired", {"tempspeed 1.5 rel"}, "boost_speed_used 3 2"}}) {
        SCOPED_TRACE(c.logLine);
        // Analytics are not cleared between cases, so the check is for growth by exactly one entry
        // and for the last entry's text.
        const std::size_t analyticsBefore = Analytics().size();
        log.Clear();
        c.booster->tempBoosterBtn->RewardAction.Invoke();
        EXPECT_EQ(traffic.Take(), c.traffic);
        EXPECT_FALSE(c.booster->GetGameObject().ActiveSelf());
        EXPECT_EQ(Analytics().size(), analyticsBefore + 1);
        EXPECT_EQ(Analytics().back(), c.analytics);
        EXPECT_EQ(Logged().front(), c.logLine);

        c.booster->tempBoosterBtn->RewardAction.Invoke();  // used: nothing more
        EXPECT_THAT(traffic.Take(), IsEmpty());
    }
}

TEST_F(TemporaryBoosterTest, AUsedBoosterStaysHiddenAcrossLoadsUntilTheSceneShowsItAgain) {
    magnet->tempBoosterBtn->RewardAction.Invoke();
    traffic.Take();
    ZarnKit::Events::EventManager::DoFireGameLoadingCompleteEvent();
    EXPECT_FALSE(magnet->GetGameObject().ActiveSelf());
    // Cleared by hand first, so the true expected below can only come from EnableThisButton.
    magnet->tempBoosterBtn->SetShouldUpdate(false);
    magnet->EnableThisButton();
    EXPECT_TRUE(magnet->GetGameObject().ActiveSelf());
    EXPECT_TRUE(magnet->tempBoosterBtn->ShouldUpdate());
    magnet->tempBoosterBtn->RewardAction.Invoke();
    EXPECT_THAT(traffic.Take(), ElementsAre("sound TempBooster_Magnet", "tempmagnet"));
}

// The constructor left all three visible, so finding them hidden proves that this load did it.
TEST_F(TemporaryBoosterTest, TheTutorialLevelHidesTheThree) {
    Profile::SetLevel(0);
    ZarnKit::Events::EventManager::DoFireGameLoadingCompleteEvent();
    for (Gulpa::TempBoosterBase* b :
         std::initializer_list<Gulpa::TempBoosterBase*>{time, magnet, speed})
        EXPECT_FALSE(b->GetGameObject().ActiveSelf());
}

TEST_F(TemporaryBoosterTest, TheTemporaryTutorialGrantsTheMagnetOnce) {
    Engine::GameObject* tutorialObject = UiObject("Tut_TempBooster", nullptr);
    auto* tutorial = tutorialObject->AddComponent<Gulpa::TempBoosterTutorialController>();
    tutorial->Tut_TimeBooster = UiObject("Tut_TimeBooster", &tutorialObject->GetTransform());
    tutorial->Tut_MagnetBooster = UiObject("Tut_MagnetBooster", &tutorialObject->GetTransform());
    tutorial->Tut_SpeedBooster = UiObject("Tut_SpeedBooster", &tutorialObject->GetTransform());
    tutorial->TimeBooster_ = time;
    tutorial->MagnetBooster_ = magnet;
    tutorial->SpeedBooster_ = speed;

    tutorial->OnClick();  // the time highlight is up too: not the magnet's turn
    EXPECT_THAT(traffic.Take(), IsEmpty());
    // With the time and speed highlights down, only the magnet's is left up, and the same click
    // now grants it.
    tutorial->Tut_TimeBooster->SetActive(false);
    tutorial->Tut_SpeedBooster->SetActive(false);

    tutorial->OnClick();
    EXPECT_THAT(traffic.Take(), ElementsAre("sound TempBooster_Magnet", "tempmagnet"));
    EXPECT_FALSE(magnet->GetGameObject().ActiveSelf());
    EXPECT_FALSE(tutorialObject->ActiveSelf());
    EXPECT_TRUE(time->GetGameObject().ActiveSelf());
    // The button path adds a "boost_magnet_used" entry; a grant through the tutorial must add
    // none.
    EXPECT_THAT(Analytics(), IsEmpty());
}

}  // namespace

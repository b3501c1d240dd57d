/*
 * Loads levels by index with both booster controllers present and checks which widgets show and
 * how the booster tutorial hands out its grants. Index 0 is the tutorial level, where boosters
 * stay hidden, and index 1 is the first real level, where the booster tutorial runs. Load sets the
 * level and fires the loading event, the controllers react, and OnClick then walks through the
 * highlights, with its effects read from the traffic stream and the profile.
 */
#include <gtest/gtest.h>

#include "Game/Boosters/BoosterTestSupport.h"

using namespace BoosterTest;
using Gulpa::Profile;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Both controllers with every widget and the booster tutorial, wired as the scene wires them.
class BoosterSetUpTest : public BoosterWorldTest {
protected:
    // The widgets already exist here, since the member initialisers below run before this body; it
    // only connects them. The tutorial has to start inactive, so that finding it active later
    // proves that a load opened it.
    BoosterSetUpTest() {
        controller->timeBooster = time;
        controller->sizeBooster = size;
        controller->powerBooster = power;
        controller->boosterTutorialController = tutorial;
        Engine::Transform* t = &tutorial->GetTransform();
        tutorial->Tut_TimeBooster = UiObject("Tut_TimeBooster", t);
        tutorial->Tut_SizeBooster = UiObject("Tut_SizeBooster", t);
        tutorial->Tut_PowerBooster = UiObject("Tut_PowerBooster", t);
        tutorial->TimeBooster_ = time;
        tutorial->SizeBooster_ = size;
        tutorial->PowerBooster_ = power;
        tutorial->GetGameObject().SetActive(false);
        tempController->tempTimeBooster = tempTime;
        tempController->tempMagnetBooster = tempMagnet;
        tempController->tempSpeedBooster = tempSpeed;
        // More than the prices of the first rows, so a grant that wrongly charged would show as a
        // lower balance.
        SetBalance(Currency::Coins, 500);
    }

    // The level has to be set before the event fires, because the listeners choose what to show
    // from it. The traffic and log of the load are dropped, leaving a test with what its own
    // actions cause.
    void Load(int levelIndex) {
        Profile::SetLevel(levelIndex);
        ZarnKit::Events::EventManager::DoFireGameLoadingCompleteEvent();
        traffic.Take();
        log.Clear();
    }
    Engine::GameObject& TutorialObject() { return tutorial->GetGameObject(); }

    Gulpa::TimeBooster* time = MakeWidget<Gulpa::TimeBooster>("TimeBooster");
    Gulpa::SizeBooster* size = MakeWidget<Gulpa::SizeBooster>("SizeBooster");
    Gulpa::PowerBooster* power = MakeWidget<Gulpa::PowerBooster>("PowerBooster");
    Gulpa::BoosterTutorialController* tutorial =
        UiObject("BoosterTutorial", nullptr)->AddComponent<Gulpa::BoosterTutorialController>();
    Gulpa::BoosterController* controller =
        Engine::GameObject::Create("BoosterController")->AddComponent<Gulpa::BoosterController>();
    Gulpa::TempTimeBooster* tempTime = MakeTempBooster<Gulpa::TempTimeBooster>("TempTime");
    Gulpa::TempMagnetBooster* tempMagnet = MakeTempBooster<Gulpa::TempMagnetBooster>("TempMagnet");
    Gulpa::TempSpeedBooster* tempSpeed = MakeTempBooster<Gulpa::TempSpeedBooster>("TempSpeed");
    Gulpa::TempBoosterController* tempController =
        Engine::GameObject::Create("TempBoosterController")
            ->AddComponent<Gulpa::TempBoosterController>();
};

TEST_F(BoosterSetUpTest, TheTutorialLevelHidesEveryBoosterWidget) {
    // A normal level first shows the permanent widgets, and the temporary ones are switched on by
    // hand. Otherwise the checks would pass on the hidden state the builders leave behind.
    Load(2);
    for (auto* b : std::initializer_list<Gulpa::TempBoosterBase*>{tempTime, tempMagnet, tempSpeed})
        b->GetGameObject().SetActive(true);
    Load(0);
    for (Engine::Component* w : std::initializer_list<Engine::Component*>{
             time, size, power, tutorial, tempTime, tempMagnet, tempSpeed}) {
        SCOPED_TRACE(w->GetGameObject().Name());
        EXPECT_FALSE(w->GetGameObject().ActiveSelf());
    }
}

TEST_F(BoosterSetUpTest, TheFirstRealLevelTeachesTimeThenSizeThenPower) {
    Load(1);
    ASSERT_TRUE(TutorialObject().ActiveSelf());
    EXPECT_TRUE(tutorial->Tut_TimeBooster->ActiveSelf());
    EXPECT_FALSE(tutorial->Tut_SizeBooster->ActiveSelf());
    EXPECT_FALSE(tutorial->Tut_PowerBooster->ActiveSelf());

    // Applies the highlighted booster from its level 1 row, here 5 s, then moves the highlight on.
    // The stream has no "currency" entry, unlike that of a purchase.
    tutorial->OnClick();
    EXPECT_THAT(traffic.Take(), ElementsAre("sound Booster_Time", "time 5", "tapupdate"));
    EXPECT_FALSE(tutorial->Tut_TimeBooster->ActiveSelf());
    EXPECT_TRUE(tutorial->Tut_SizeBooster->ActiveSelf());
    EXPECT_EQ(LevelOf(BoosterType::Timer), 2);
    EXPECT_FLOAT_EQ(TimeBonus(), 5.f);
    EXPECT_EQ(time->boosterInfoText->GetText(), "Timer LVL.2");

    tutorial->OnClick();
    EXPECT_THAT(traffic.Take(), ElementsAre("sound Booster_Size", "size 1.1 rel",
                                            "boostercam 1 anim", "tapupdate"));
    EXPECT_TRUE(tutorial->Tut_PowerBooster->ActiveSelf());
    EXPECT_EQ(size->boosterInfoText->GetText(), "Size LVL.2");

    // The last of the three grants also closes the tutorial object.
    tutorial->OnClick();
    EXPECT_THAT(traffic.Take(), ElementsAre("sound Booster_Power", "power 10", "tapupdate"));
    EXPECT_FALSE(tutorial->Tut_PowerBooster->ActiveSelf());
    EXPECT_FALSE(TutorialObject().ActiveSelf());
    EXPECT_EQ(power->boosterInfoText->GetText(), "Power LVL.2");

    // One grant apiece: the levels went from 1 to 2 and no further.
    for (BoosterType type : {BoosterType::Timer, BoosterType::Size, BoosterType::Power})
        EXPECT_EQ(LevelOf(type), 2);
    EXPECT_FLOAT_EQ(Profile::Power(), 10.f);
    EXPECT_EQ(Coins(), 500) << "the grants are free";
    // Grants send no design events, so they do not count as bought boosters.
    EXPECT_THAT(Analytics(), IsEmpty());
}

TEST_F(BoosterSetUpTest, TheTutorialHidesItselfWhereItHasNothingToTeach) {
    struct Case {
        int levelIndex;
        int timeLevel;
    };
    // The first case is the teaching level with the timer already raised to 2; the second is an
    // untouched timer on a later level. Either condition alone keeps the tutorial closed.
    for (const Case& c : {Case{1, 2}, Case{2, 1}}) {
        SCOPED_TRACE(c.levelIndex);
        // Gives both cases the same starting point, whatever the previous one left.
        TutorialObject().SetActive(false);
        Profile::CurrentBoosterLevel_Set(BoosterType::Timer, c.timeLevel);
        Load(c.levelIndex);
        EXPECT_FALSE(TutorialObject().ActiveSelf());
        // The widget showing proves that the load was handled and that the tutorial alone stayed
        // away.
        EXPECT_TRUE(time->GetGameObject().ActiveSelf());
    }
}

TEST_F(BoosterSetUpTest, ATapWithoutAHighlightChangesNothing) {
    Load(1);
    // The tutorial picks its grant by the active highlight, so with the three switched off a tap
    // has nothing to apply and must neither raise a level nor close the tutorial.
    for (Engine::GameObject* h :
         {tutorial->Tut_TimeBooster, tutorial->Tut_SizeBooster, tutorial->Tut_PowerBooster})
        h->SetActive(false);
    tutorial->OnClick();
    EXPECT_THAT(traffic.Take(), IsEmpty());
    EXPECT_EQ(LevelOf(BoosterType::Timer), 1);
    EXPECT_TRUE(TutorialObject().ActiveSelf());
}

}  // namespace

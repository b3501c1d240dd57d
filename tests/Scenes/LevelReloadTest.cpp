// Levels are swapped inside the gameplay scene: reloading one again and again must leave nothing
// behind (the previous level's content is destroyed before the next is built), and neither must
// the pop-ups that boosters and scores put on the screen.
#include <gtest/gtest.h>

#include "Engine/Input/Input.h"
#include "Engine/Loop/Application.h"
#include "Engine/Loop/World.h"
#include "Engine/Prefs/Preferences.h"
#include "Game/Data/Profile.h"
#include "Game/Hole/Flow/GulpaGameController.h"
#include "Kit/Events/EventManager.h"
#include "Scenes/GameplayScene.h"
#include "UI/ScorePopupRefs.h"
#include "UI/UiController.h"

namespace {

class LevelReloadTest : public ::testing::Test {
protected:
    LevelReloadTest() {
        Engine::Application::SetTargetFrameRate(50);
        Engine::Preferences::Reset();
        Engine::Input::Reset();
        Engine::Input::Install(world);
    }
    ~LevelReloadTest() override {
        Engine::Input::Reset();
        Engine::Preferences::Reset();
        Engine::Application::SetTargetFrameRate(-1);
    }
    Engine::World world;
};

TEST_F(LevelReloadTest, HundredRestartsLeaveTheObjectCountWhereItStarted) {
    for (int level : {0, 11}) {  // the tutorial and the largest level
        SCOPED_TRACE(level);
        Gulpa::Profile::SetLevel(level);
        world.LoadSceneNow(Gulpa::Scenes::RegisterGameplayScene());
        world.RunFrames(5);  // the flow waits a frame, then loads the level
        const std::size_t baseline = world.ObjectCount();
        const std::size_t components = world.LiveComponentCount();
        ASSERT_GT(baseline, 40u);
        for (int i = 0; i < 100; ++i) {
            ZarnKit::Events::EventManager::DoFireResetartLevelEvent();
            world.RunFrames(2);
        }
        EXPECT_EQ(world.ObjectCount(), baseline);
        EXPECT_EQ(world.LiveComponentCount(), components);
    }
}

TEST_F(LevelReloadTest, BoosterAndScorePopupsAreGoneOnceTheyHaveFlown) {
    Gulpa::Profile::SetLevel(2);
    world.LoadSceneNow(Gulpa::Scenes::RegisterGameplayScene());
    world.RunFrames(5);
    const Gulpa::Scenes::GameplaySceneRefs scene = Gulpa::Scenes::LastGameplayScene();
    ASSERT_TRUE(scene.Ui && scene.Ui->ScorePopupUi);
    // The score pop-ups' pool fills on first use; later ones reuse it.
    scene.Ui->ScorePopupUi->ShowScoreEffect(1.f);
    world.RunFor(3.0);
    const std::size_t baseline = world.ObjectCount();
    for (int i = 0; i < 5; ++i) {
        ZarnKit::Events::EventManager::DoFireApplyTimeBoosterEvent(15);
        ZarnKit::Events::EventManager::DoFireApplySpeedBoosterEvent(1.3f, false);
        scene.Ui->ScorePopupUi->ShowScoreEffect(1.f);
        world.RunFor(0.5);
    }
    EXPECT_GT(world.ObjectCount(), baseline);
    world.RunFor(3.0);
    EXPECT_EQ(world.ObjectCount(), baseline);
}

}  // namespace

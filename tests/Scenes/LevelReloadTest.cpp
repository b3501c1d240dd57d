// Levels are swapped inside the gameplay scene: reloading one again and again must leave nothing
// behind (the previous level's content is destroyed before the next is built).
#include <gtest/gtest.h>

#include "Engine/Input/Input.h"
#include "Engine/Loop/Application.h"
#include "Engine/Loop/World.h"
#include "Engine/Prefs/Preferences.h"
#include "Game/Data/Profile.h"
#include "Game/Hole/GulpaGameController.h"
#include "Kit/Events/EventManager.h"
#include "Scenes/GameplayScene.h"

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

}  // namespace

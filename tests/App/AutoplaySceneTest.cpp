// The gameplay scene end to end: the bot drags the joystick over level 0 and props really fall
// through the cut ground onto the detector; an attempt in a game paused for good is given up.
#include <gtest/gtest.h>

#include "App/Autoplay.h"
#include "Engine/Input/Input.h"
#include "Engine/Loop/Application.h"
#include "Engine/Loop/World.h"
#include "Engine/Prefs/Preferences.h"
#include "Engine/Time/Time.h"
#include "Game/Data/Profile.h"
#include "Game/Hole/Flow/GulpaGameController.h"
#include "Game/Hole/Ground/HoleController.h"
#include "Game/Hole/Level/LevelController.h"
#include "Kit/Events/EventManager.h"
#include "Scenes/GameplayScene.h"

namespace {

class GameplaySceneTest : public ::testing::Test {
protected:
    GameplaySceneTest() {
        Engine::Application::SetTargetFrameRate(50);
        Engine::Input::Reset();
        Engine::Input::Install(world);
    }
    ~GameplaySceneTest() override {
        Engine::Input::Reset();
        Engine::Application::SetTargetFrameRate(-1);
    }
    Engine::World world;
};

TEST_F(GameplaySceneTest, BotSwallowsPropsOfLevelZeroThroughPhysics) {
    Gulpa::App::AutoplayOptions options;
    options.Attempts = 1;
    options.MaxAttemptSeconds = 40.0;
    const auto results = Gulpa::App::RunAutoplay(options);
    ASSERT_EQ(results.size(), 1u);
    const auto& scene = Gulpa::Scenes::LastGameplayScene();
    EXPECT_EQ(results[0].Level, 0);
    int swallowed = 0;
    for (const auto& [kind, count] : results[0].Swallowed)
        swallowed += count;
    EXPECT_GT(swallowed, 3);
    EXPECT_GT(results[0].Score, 0.f) << Gulpa::App::ToJson(results[0]);
    EXPECT_GT(scene.Hole->MeshRebuildCount(), 10);
}

TEST_F(GameplaySceneTest, AnAttemptInAGamePausedForGoodIsGivenUp) {
    Gulpa::App::AutoplayOptions options;
    options.Attempts = 2;
    options.MaxAttemptSeconds = 20.0;
    Gulpa::App::RunAutoplay({});  // loads the scene; the pause comes after
    Engine::Time::SetTimeScale(0.f);
    const auto results = Gulpa::App::RunAutoplay(options);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].Outcome, "lost");
    EXPECT_LT(results[0].GameSeconds, 1.0);
    Engine::Time::SetTimeScale(1.f);
}

}  // namespace

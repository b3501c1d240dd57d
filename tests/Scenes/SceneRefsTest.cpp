// The scene builders' last references never outlive their scene: a reload hands out the new
// build's, and once the world (and with it the scene) is gone they read empty instead of pointing
// at destroyed objects.
#include <gtest/gtest.h>

#include <optional>

#include "Engine/Core/Object.h"
#include "Engine/Input/Input.h"
#include "Engine/Loop/World.h"
#include "Engine/Prefs/Preferences.h"
#include "Game/Hole/Flow/GulpaGameController.h"
#include "Scenes/GameplayScene.h"

namespace {

using Gulpa::Scenes::LastGameplayScene;

class SceneRefsTest : public ::testing::Test {
protected:
    SceneRefsTest() {
        Engine::Preferences::Reset();
        Engine::Input::Reset();
    }
    ~SceneRefsTest() override {
        Engine::Input::Reset();
        Engine::Preferences::Reset();
    }
};

TEST_F(SceneRefsTest, TheLastGameplayReferencesFollowTheirScene) {
    {
        Engine::World world;
        Engine::Input::Install(world);
        world.LoadSceneNow(Gulpa::Scenes::RegisterGameplayScene());
        world.RunFrames(3);
        const Engine::Ref<Gulpa::GulpaGameController> first(LastGameplayScene().Flow);
        ASSERT_TRUE(first);

        world.LoadSceneNow(Gulpa::Scenes::RegisterGameplayScene());
        world.RunFrames(3);
        EXPECT_FALSE(first) << "the reload keeps the first build";
        ASSERT_NE(LastGameplayScene().Flow, nullptr) << "the reload's references were emptied";
        EXPECT_TRUE(Engine::Ref<Gulpa::GulpaGameController>(LastGameplayScene().Flow));
    }
    EXPECT_EQ(LastGameplayScene().Flow, nullptr);
    EXPECT_EQ(LastGameplayScene().Hole, nullptr);
}

}  // namespace

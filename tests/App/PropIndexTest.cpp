// The bot's index of the props of the level against the level itself while the bot plays level 0
// and after the next level is loaded: at every check it holds exactly the props the level still
// has on the ground, in the level's order (swallowed ones dropped, a new level read anew).
#include <vector>

#include <gtest/gtest.h>

#include "App/AttemptPilot.h"
#include "App/Autoplay.h"
#include "App/PropIndex.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Input/Input.h"
#include "Engine/Loop/Application.h"
#include "Engine/Loop/World.h"
#include "Game/Data/Profile.h"
#include "Game/Hole/Flow/GulpaGameController.h"
#include "Game/Hole/Level/Collectable.h"
#include "Game/Hole/Level/LevelController.h"
#include "Scenes/GameplayScene.h"

namespace {

using Gulpa::App::PropIndex;

class PropIndexTest : public ::testing::Test {
protected:
    PropIndexTest() {
        Engine::Application::SetTargetFrameRate(50);
        Engine::Input::Reset();
        Engine::Input::Install(world);
        Gulpa::Profile::SetLevel(0);
        world.LoadSceneNow(Gulpa::Scenes::RegisterGameplayScene());
        scene = Gulpa::Scenes::LastGameplayScene();
        while (!scene.Flow->HasStarted())
            world.Step();
    }
    ~PropIndexTest() override {
        Engine::Input::Reset();
        Engine::Application::SetTargetFrameRate(-1);
    }

    // The level's props as a walk of its hierarchy finds them, and as the index lists them.
    std::vector<const Gulpa::Collectable*> Walked() {
        std::vector<const Gulpa::Collectable*> found;
        for (const Gulpa::Collectable* c :
             scene.Level->CurrentLevelObject()->GetComponentsInChildren<Gulpa::Collectable>())
            found.push_back(c);
        return found;
    }
    std::vector<const Gulpa::Collectable*> Indexed() {
        std::vector<const Gulpa::Collectable*> found;
        const std::vector<PropIndex::Prop>* props = index.Of(*scene.Level->CurrentLevelObject());
        if (props)
            for (const PropIndex::Prop& p : *props)
                found.push_back(p.Body.Get());
        return found;
    }

    Engine::World world;
    Gulpa::Scenes::GameplaySceneRefs scene;
    PropIndex index;
};

TEST_F(PropIndexTest, HoldsThePropsStillOnTheGroundWhileTheBotPlaysAndAfterALevelLoad) {
    ASSERT_EQ(Indexed(), Walked());
    const int placed = scene.Level->CollectablesLeft();
    Gulpa::App::AutoplayBot bot;
    Gulpa::App::AttemptPilot pilot;
    for (int frame = 0; frame < 3000 && scene.Level->CollectablesLeft() > placed - 6; ++frame) {
        Gulpa::App::PlayFrame(scene, pilot, bot);
        world.Step();
        if (frame % 25 == 0) {
            ASSERT_EQ(Indexed(), Walked()) << "at frame " << frame;
        }
    }
    ASSERT_LE(scene.Level->CollectablesLeft(), placed - 6) << "the bot swallowed too little";
    EXPECT_EQ(Indexed(), Walked());
    EXPECT_EQ(Indexed().size(), static_cast<std::size_t>(scene.Level->CollectablesLeft()));

    bot.Release();
    Gulpa::Profile::SetLevel(1);
    scene.Flow->LoadGame();
    world.Step();
    EXPECT_EQ(Indexed(), Walked());
    EXPECT_GT(Indexed().size(), static_cast<std::size_t>(placed));  // level 1 has more props
}

}  // namespace

// The bot that plays like a person: what it goes for among the props it sees, that it sees only
// the camera's view, that its finger moves a reaction after it looked, that its settings are
// kept in range, and that its play follows the seed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "App/AttemptPilot.h"
#include "App/Autoplay.h"
#include "App/GulpaChild.h"
#include "App/PlayerBot.h"
#include "App/PlayerBotModel.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Input/Input.h"
#include "Engine/Loop/Application.h"
#include "Engine/Loop/World.h"
#include "Engine/Resources/Settings.h"
#include "Engine/Time/Time.h"
#include "Game/GameTestSupport.h"
#include "Game/Hole/Ground/HoleController.h"
#include "Game/Hole/Level/Collectable.h"
#include "Game/Hole/Level/Level.h"
#include "Game/Hole/Level/LevelController.h"
#include "Scenes/GameplayScene.h"

namespace {

using Gulpa::App::ChooseProp;
using Gulpa::App::PlayerBotModel;
using Gulpa::App::SeenProp;
using Gulpa::App::SeenScreen;

// Props on a line east of the hole at the origin, named by their index.
const void* Id(int i) {
    // Being static, the array gives an index the same address on each call, and that address is
    // the whole identity: the stored ints are never read. Indexes must stay within 0 to 15.
    static int ids[16];
    return &ids[i];
}

// A prop that fits is 0.3 long and one that does not is 2, on either side of the hole width of 1
// that the choice test sets. Fits is filled in by hand too, so the two have to agree here.
SeenProp Prop(int i, float x, float z, bool fits = true) {
    SeenProp p;
    p.Id = Id(i);
    p.Ground = {x, z};
    p.Length = fits ? 0.3f : 2.f;
    p.Fits = fits;
    return p;
}

struct ChoiceCase {
    const char* What;
    std::vector<SeenProp> Props;
    // Indexes stand in for pointers in the table; the loop below turns them into addresses through
    // Id.
    int Current;  // -1: none
    std::vector<int> Skipped;
    int Expected;  // -1: nothing
};

TEST(PlayerBotChoice, GoesForTheNearestWorthwhileClusterNotTheBestOrTheNearestProp) {
    PlayerBotModel model;
    // With these two values the props at x = 4, 4.5 and 5 make a cluster, since they span exactly
    // the radius of 1, while the one at x = 1 has its nearest neighbour 3 away. In the case that
    // skips prop 1, those at 4.5, 5 and 5.5 still make three, so prop 2 is expected.
    model.ClusterRadius = 1.0;
    model.ClusterMinProps = 3;
    const std::vector<ChoiceCase> cases = {
        {"a lone prop is passed over for a cluster of three",
         {Prop(0, 1, 0), Prop(1, 4, 0), Prop(2, 4.5f, 0), Prop(3, 5, 0)},
         -1,
         {},
         1},
        {"the nearer of two clusters, though the far one is bigger",
         {Prop(0, 3, 0), Prop(1, 3.5f, 0), Prop(2, 4, 0), Prop(3, -6, 0), Prop(4, -6.5f, 0),
          Prop(5, -7, 0), Prop(6, -7.5f, 0), Prop(7, -8, 0)},
         -1,
         {},
         0},
        {"no cluster is worth it: the nearest prop that fits",
         {Prop(0, 3, 0), Prop(1, -2, 0), Prop(2, 0.5f, 0, false)},
         -1,
         {},
         1},
        {"nothing fits: the nearest prop",
         {Prop(0, 3, 0, false), Prop(1, -2, 0, false)},
         -1,
         {},
         1},
        {"the prop it is after while it still fits",
         {Prop(0, 1, 0), Prop(1, 4, 0), Prop(2, 4.5f, 0), Prop(3, 5, 0)},
         3,
         {},
         3},
        {"a prop given up on is passed over",
         {Prop(0, 1, 0), Prop(1, 4, 0), Prop(2, 4.5f, 0), Prop(3, 5, 0), Prop(4, 5.5f, 0)},
         -1,
         {1},
         2},
        {"given up on all: they are tried again", {Prop(0, 1, 0), Prop(1, 2, 0)}, -1, {0, 1}, 0},
        {"nothing in view", {}, -1, {}, -1},
    };
    for (const ChoiceCase& c : cases) {
        SeenScreen screen;
        screen.HoleWidth = 1.f;
        screen.Props = c.Props;
        std::vector<const void*> skip;
        for (int i : c.Skipped)
            skip.push_back(Id(i));
        // A current index of -1 has to become a null pointer here, as Id(-1) would point outside
        // its array.
        const SeenProp* chosen =
            ChooseProp(screen, model, c.Current >= 0 ? Id(c.Current) : nullptr, skip);
        // The case ends here when nothing is expected, because the checks below need a prop to
        // dereference.
        if (c.Expected < 0) {
            EXPECT_EQ(chosen, nullptr) << c.What;
            continue;
        }
        ASSERT_NE(chosen, nullptr) << c.What;
        EXPECT_EQ(chosen->Id, Id(c.Expected)) << c.What;
    }
}

TEST(PlayerBotModelSettings, ValuesOutOfRangeAreBroughtToTheNearestBound) {
    struct Case {
        const char* Key;
        nlohmann::json Value;
        // A pointer to member lets one loop check a different field of the model for each key.
        double PlayerBotModel::*Field;
        double Expected;
    };
    // The bound need not be a constant: a longest reaction of 50 comes out as 120, held up by the
    // shortest one. A text where a number belongs has no nearest bound, and 5 degrees is expected
    // in its place.
    const std::vector<Case> cases = {
        {"Bot.Player.ReactionMs", 320.0, &PlayerBotModel::ReactionMs, 320.0},
        {"Bot.Player.HesitateChance", 3.0, &PlayerBotModel::HesitateChance, 1.0},
        {"Bot.Player.ReviveChance", -0.5, &PlayerBotModel::ReviveChance, 0.0},
        {"Bot.Player.ReactionMaxMs", 50.0, &PlayerBotModel::ReactionMaxMs, 120.0},  // >= min
        {"Bot.Player.AimErrorDegrees", "wide", &PlayerBotModel::AimErrorDegrees, 5.0},
    };
    for (const Case& c : cases) {
        // Settings are shared by the whole process, so each case starts without the key of the one
        // before it.
        Engine::Settings::Reset();
        Engine::Settings::Set(c.Key, c.Value);
        EXPECT_DOUBLE_EQ(PlayerBotModel::FromSettings().*c.Field, c.Expected) << c.Key;
    }
    Engine::Settings::Reset();
}

// The gameplay scene on the simulated clock, with level 0 loaded and nobody touching it yet.
class PlayerBotSceneTest : public ::testing::Test {
protected:
    PlayerBotSceneTest() {
        Engine::Application::SetTargetFrameRate(50);
        Engine::Input::Reset();
        Engine::Input::Install(world);
        // Zero attempts makes this call serve as set-up: it leaves a gameplay scene behind for
        // Scene() to return, with no attempt played by a bot.
        Gulpa::App::AutoplayOptions none;
        none.Attempts = 0;
        Gulpa::App::RunAutoplay(none);
        while (!Scene().Level->CurrentLevelInstance())
            world.Step();
        world.RunFor(1.0);
    }
    // This body runs before the member world is destroyed, so the input installed on it is reset
    // while it still exists. The frame rate is process-wide and would otherwise carry over into
    // later tests.
    ~PlayerBotSceneTest() override {
        Engine::Input::Reset();
        Engine::Application::SetTargetFrameRate(-1);
    }
    static const Gulpa::Scenes::GameplaySceneRefs& Scene() {
        return Gulpa::Scenes::LastGameplayScene();
    }
    std::vector<Gulpa::Collectable*> Props() {
        return Scene()
            .Level->CurrentLevelInstance()
            ->GetGameObject()
            .GetComponentsInChildren<Gulpa::Collectable>();
    }
    Engine::World world;
};

TEST_F(PlayerBotSceneTest, SeesOnlyThePropsInsideTheCamerasView) {
    const std::vector<Gulpa::Collectable*> props = Props();
    ASSERT_GE(props.size(), 2u);
    const Engine::Vector3 hole = Scene().Hole->GetTransform().Position();
    // One prop goes 300 units off on both axes, the other 0.5 from the hole's centre (0.4 and 0.3
    // along the axes). The look follows without a world step, so the simulation cannot move or
    // swallow either of them first.
    props[0]->GetTransform().SetPosition(hole + Engine::Vector3(300.f, 0.f, 300.f));
    props[1]->GetTransform().SetPosition(hole + Engine::Vector3(0.4f, 0.f, 0.3f));
    const SeenScreen seen = Gulpa::App::LookAtScreen(Scene());
    bool farSeen = false, nearSeen = false;
    for (const SeenProp& p : seen.Props) {
        farSeen |= p.Id == props[0];
        if (p.Id == props[1]) {
            nearSeen = true;
            EXPECT_NEAR(p.Ground.x, hole.x + 0.4f, 0.01f);
            // Ground is a flat point: its y holds the world's z.
            EXPECT_NEAR(p.Ground.y, hole.z + 0.3f, 0.01f);
        }
    }
    EXPECT_FALSE(farSeen);
    EXPECT_TRUE(nearSeen);
    EXPECT_LT(seen.Props.size(), props.size());
}

TEST_F(PlayerBotSceneTest, TheFingerMovesAReactionAfterTheFirstLook) {
    Gulpa::App::AttemptPilot pilot;  // closes the tutorial that covers the joystick
    // At least 10 frames run even if no screen is up yet, giving the tutorial time to appear;
    // after that the loop ends once none is left, or at 500 frames.
    for (int frame = 0; frame < 500 && (frame < 10 || pilot.HasScreen(Scene())); ++frame) {
        pilot.Tick(Scene());
        world.Step();
    }
    ASSERT_FALSE(pilot.HasScreen(Scene()));
    for (const double reactionMs : {150.0, 400.0}) {
        PlayerBotModel model;
        model.ReactionMs = reactionMs;
        // Without spread or hesitation the delay is exactly ReactionMs, so it can be measured.
        model.ReactionSpreadMs = 0.0;
        model.HesitateChance = 0.0;
        Gulpa::App::PlayerBot bot(model);
        bot.Tick(Scene());  // the press
        world.Step();
        ASSERT_TRUE(Scene().Joystick->IsHeld());
        const double firstLook = Engine::Time::UnscaledTime();
        double moved = -1.0;
        // The limit is 2 simulated seconds. If the finger never moves, moved stays at -1 and the
        // comparison below fails.
        while (moved < 0.0 && Engine::Time::UnscaledTime() < firstLook + 2.0) {
            // Taken before the step, this is the time at which the bot acted, not that of the
            // frame after.
            const double now = Engine::Time::UnscaledTime();
            bot.Tick(Scene());
            world.Step();
            if (glm::length(Scene().Joystick->Direction()) > 0.f)
                moved = now - firstLook;
        }
        // Frames are 0.02 s apart, so a reaction of 150 ms can show at 0.16 s at the earliest,
        // while 400 ms falls on a frame. The tolerance covers one frame and a little rounding.
        EXPECT_NEAR(moved, reactionMs / 1000.0, 0.025) << reactionMs;
        // Letting go and stepping once lets the next bot begin with a press of its own.
        bot.Release();
        world.Step();
    }
}

// Attempts of level 0 by the player bot in a child process with a seed, without the wall clock.
std::vector<std::string> PlayedWithSeed(int seed) {
    // Each call gets a new folder, so no run starts from progress saved by another.
    GameTest::TempFolder dataDir;
    const AppTest::ChildRun run = AppTest::RunGulpa(
        {"--headless", "--autoplay", "1", "--json", "--bot", "player", "--seed",
         std::to_string(seed), "--data-dir", dataDir.Path().string(), "--log-level", "error"},
        dataDir.Path() / "stderr.txt", std::chrono::seconds(60));
    EXPECT_TRUE(run.ExitedCleanly()) << run.Stderr;
    std::vector<std::string> lines;
    for (nlohmann::json line : run.Lines) {
        // Real time differs between runs even when the play is identical, so it must go before the
        // lines are compared.
        line.erase("wall_ms");
        lines.push_back(line.dump());
    }
    // Two runs that reported nothing would compare equal, so the single line expected from one
    // attempt is checked here.
    EXPECT_EQ(lines.size(), 1u);
    return lines;
}

TEST(PlayerBotProgram, TheSameSeedRepeatsItsPlayAndAnotherSeedChangesIt) {
    const std::vector<std::string> first = PlayedWithSeed(1);
    EXPECT_EQ(PlayedWithSeed(1), first);
    // This shows that the seed reaches the play: a program that ignored it would pass the check
    // above.
    EXPECT_NE(PlayedWithSeed(2), first);
}

}  // namespace

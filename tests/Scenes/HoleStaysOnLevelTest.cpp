// The hole on the real levels of the assembled gameplay scene: held keys drive it towards every
// edge and corner of a level's ground outline, at several hole sizes, and its centre never leaves
// the outline; held against an edge it stands (and rebuilds no ground); and the window's render
// model draws the pit only inside the mask of the whole ground outline.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/Input/Input.h"
#include "Engine/Loop/Application.h"
#include "Engine/Loop/World.h"
#include "Engine/Prefs/Preferences.h"
#include "Engine/Render/SceneDrawList.h"
#include "Game/Data/Geometry.h"
#include "Game/Data/LevelContent.h"
#include "Game/Data/Profile.h"
#include "Game/Hole/Ground/HoleController.h"
#include "Kit/Events/EventManager.h"
#include "Scenes/GameplayScene.h"
#include "UI/Dialogs/RateUsController.h"

namespace {

using Engine::KeyCode;
using Engine::Vector2;
using Engine::Vector3;

struct Push {
    const char* towards;
    std::vector<KeyCode> keys;  // W is up the screen (+z), D to the right (+x)
};

const Push kPushes[] = {
    {"north edge", {KeyCode::W}},
    {"south edge", {KeyCode::S}},
    {"east edge", {KeyCode::D}},
    {"west edge", {KeyCode::A}},
    {"north-east corner", {KeyCode::W, KeyCode::D}},
    {"north-west corner", {KeyCode::W, KeyCode::A}},
    {"south-east corner", {KeyCode::S, KeyCode::D}},
    {"south-west corner", {KeyCode::S, KeyCode::A}},
};

// The bought hole size the attempt starts at; props swallowed on the way grow it further.
const float kSizes[] = {1.f, 1.6f, 2.5f};

float DistanceToEdges(const std::vector<Vector2>& outline, Vector2 p) {
    return glm::distance(Gulpa::Geometry::NearestOnEdges(outline, p), p);
}

float Area(const Engine::Mesh& mesh) {
    float area = 0.f;
    for (std::size_t i = 0; i + 2 < mesh.Triangles.size(); i += 3) {
        const Vector3 a = mesh.Vertices[mesh.Triangles[i]];
        const Vector3 b = mesh.Vertices[mesh.Triangles[i + 1]];
        const Vector3 c = mesh.Vertices[mesh.Triangles[i + 2]];
        area += 0.5f * std::abs((b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z));
    }
    return area;
}

class HoleStaysOnLevelTest : public ::testing::Test {
protected:
    HoleStaysOnLevelTest() {
        Engine::Application::SetTargetFrameRate(50);
        Engine::Preferences::Reset();
        Engine::Input::Reset();
        Engine::Input::Install(world);
    }
    ~HoleStaysOnLevelTest() override {
        Engine::Input::Reset();
        Engine::Preferences::Reset();
        Engine::Application::SetTargetFrameRate(-1);
    }

    // The scene at the given level, and that level's ground outline as its file gives it.
    std::vector<Vector2> Play(int level) {
        Gulpa::Profile::SetLevel(level);
        world.LoadSceneNow(Gulpa::Scenes::RegisterGameplayScene());
        world.RunFrames(5);  // the flow waits a frame, then loads the level
        Engine::Application::SetTargetFrameRate(50);  // the flow asks for its own rate
        // The rate prompt that later levels open would take the finger.
        if (Gulpa::RateUsController* rate = Gulpa::Scenes::LastGameplayScene().Dialogs.RateUsPrompt)
            rate->pnlRateUs->SetActive(false);
        char file[32];
        std::snprintf(file, sizeof file, "Levels/Level_%02d", level);
        const auto content = Gulpa::LoadLevelContent(file);
        return content ? content->Outline : std::vector<Vector2>{};
    }
    // A fresh attempt with the hole at the level's start point and the given bought size.
    void Restart(float size) {
        Gulpa::Profile::AppliedBoosterReward_Set(Gulpa::BoosterType::Size, size);
        ZarnKit::Events::EventManager::DoFireResetartLevelEvent();
        world.RunFrames(2);
    }
    static void Hold(const std::vector<KeyCode>& keys, bool down) {
        for (KeyCode k : keys)
            down ? Engine::Input::QueueKeyDown(k) : Engine::Input::QueueKeyUp(k);
    }
    Engine::Transform& HoleT() { return Gulpa::Scenes::LastGameplayScene().Hole->GetTransform(); }
    Vector2 Centre() {
        const Vector3 p = HoleT().Position();
        return {p.x, p.z};
    }
    // Runs until the centre has stood against the outline for a quarter of a second (or for at
    // most the given seconds), checking it after every frame; the first fault is reported.
    void RunOnTheGround(const std::vector<Vector2>& outline, double seconds) {
        const int frames = static_cast<int>(seconds * 50.0);
        int outside = 0, still = 0;
        Vector2 firstOutside{0.f}, last = Centre();
        for (int f = 0; f < frames && still < 12; ++f) {
            world.Step();
            const Vector2 now = Centre();
            if (!Gulpa::Geometry::Contains(outline, now) && outside++ == 0)
                firstOutside = now;
            still = now == last && DistanceToEdges(outline, now) < 0.01f ? still + 1 : 0;
            last = now;
        }
        EXPECT_EQ(outside, 0) << "first outside at " << firstOutside.x << ", " << firstOutside.y;
    }
    // It got there: pressed against the outline, not stuck on the way.
    void ExpectAtAnEdge(const std::vector<Vector2>& outline) {
        EXPECT_LT(DistanceToEdges(outline, Centre()), 0.01f)
            << "ended at " << Centre().x << ", " << Centre().y;
    }

    Engine::World world;
};

struct LevelCase {
    int level;
    const char* shape;
    double seconds;  // enough to reach the far edges at the slowest speed
};

class HeldKeysTest : public HoleStaysOnLevelTest,
                     public ::testing::WithParamInterface<LevelCase> {};

TEST_P(HeldKeysTest, NeverCarryTheCentreOffTheGround) {
    const LevelCase& lc = GetParam();
    const std::vector<Vector2> outline = Play(lc.level);
    ASSERT_GE(outline.size(), 3u) << "level " << lc.level;
    for (float size : kSizes)
        for (const Push& push : kPushes) {
            SCOPED_TRACE("level " + std::to_string(lc.level) + " (" + lc.shape + "), size " +
                         std::to_string(size) + ", towards the " + push.towards);
            Restart(size);
            ASSERT_FLOAT_EQ(HoleT().LocalScale().x, size);
            Hold(push.keys, true);
            RunOnTheGround(outline, lc.seconds);
            Hold(push.keys, false);
            world.RunFrames(1);
            ExpectAtAnEdge(outline);
        }
}

INSTANTIATE_TEST_SUITE_P(Levels, HeldKeysTest,
                         ::testing::Values(LevelCase{0, "Rectangle", 7.0}, LevelCase{3, "L", 10.0},
                                           LevelCase{10, "U", 12.0},
                                           LevelCase{13, "IslandsAndBridge", 12.0},
                                           LevelCase{17, "Corridor", 12.0}),
                         [](const auto& info) { return std::string(info.param.shape); });

// The finger's way: the first touch starts the attempt, then the joystick is dragged to its rim.
TEST_F(HoleStaysOnLevelTest, ADraggedJoystickNeverCarriesTheCentreOffTheGround) {
    const std::vector<Vector2> outline = Play(10);  // the U
    const Vector2 screen = Engine::Input::ScreenSize();
    const Vector2 press = screen * 0.5f;
    const Vector2 drags[] = {{1.f, 1.f}, {-1.f, 1.f}, {1.f, -1.f}, {-1.f, -1.f}, {0.f, 1.f}};
    for (Vector2 drag : drags) {
        SCOPED_TRACE("drag " + std::to_string(drag.x) + ", " + std::to_string(drag.y));
        Restart(1.f);
        Engine::Input::QueuePointerDown(0, press);
        world.Step();
        Engine::Input::QueuePointerMove(0, press + drag * (0.4f * screen.x));
        RunOnTheGround(outline, 12.0);
        Engine::Input::QueuePointerUp(0, press);
        world.RunFrames(1);
        ExpectAtAnEdge(outline);
    }
}

TEST_F(HoleStaysOnLevelTest, HeldAgainstAnEdgeTheHoleStandsAndRebuildsNoGround) {
    Play(0);
    Restart(1.f);
    Hold({KeyCode::S}, true);  // the south edge is two units behind the start point
    world.RunFor(2.0);
    const Gulpa::HoleController& hole = *Gulpa::Scenes::LastGameplayScene().Hole;
    const Vector2 stopped = Centre();
    const int rebuilds = hole.MeshRebuildCount();
    world.RunFor(1.0);
    Hold({KeyCode::S}, false);
    EXPECT_EQ(Centre(), stopped);
    EXPECT_EQ(hole.MeshRebuildCount(), rebuilds);
}

TEST_F(HoleStaysOnLevelTest, ThePitIsDrawnOnlyInsideTheMaskOfTheWholeGround) {
    const std::vector<Vector2> outline = Play(3);
    Restart(2.5f);
    // Over the edge: the opening reaches past the ground.
    Hold({KeyCode::S}, true);
    world.RunFor(2.0);
    Hold({KeyCode::S}, false);
    world.RunFrames(1);
    ASSERT_LT(DistanceToEdges(outline, Centre()), Gulpa::Scenes::kHoleRadius);
    const Engine::SceneDrawList scene = Engine::CollectScene({540.f, 960.f});
    int masks = 0, clipped = 0;
    for (const Engine::MeshBatch& batch : scene.Batches) {
        if (batch.Masking == Engine::MaskRole::Mask) {
            ++masks;
            ASSERT_TRUE(batch.CustomMesh);
            // The whole outline, the opening included: the pit is seen through it.
            EXPECT_NEAR(Area(*batch.CustomMesh), 0.5f * Gulpa::Geometry::SignedArea2(outline),
                        0.01f);
        }
        const bool pitShape = !batch.CustomMesh && (batch.Shape == Engine::RenderShape::Tube ||
                                                    batch.Shape == Engine::RenderShape::Disc);
        if (pitShape) {
            EXPECT_EQ(batch.Masking, Engine::MaskRole::ClippedToMask);
            ++clipped;
        }
    }
    EXPECT_EQ(masks, 1);
    EXPECT_GT(clipped, 0);
}

}  // namespace

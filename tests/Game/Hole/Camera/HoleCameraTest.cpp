// The camera rig over the hole: the outer rig follows the hole and takes the size booster's scale,
// the inner one the hole level's; rows run out at the last one; the zoom button flips the field of
// view and drops rig requests while zoomed.
#include <gtest/gtest.h>

#include "Engine/Camera/Camera.h"
#include "Engine/Core/GameObject.h"
#include "Engine/WorldFixture.h"
#include "Game/Hole/Camera/HoleCameraController.h"
#include "Kit/Events/EventManager.h"

using Gulpa::HoleCameraController;
using ZarnKit::Events::EventManager;

namespace {

class HoleCameraTest : public EngineTest::WorldTest {
protected:
    // Builds Rig > Booster > Gameplay > Cam, so the two scales multiply on their way to the
    // camera, with the hole outside the rig. The rows are fired last because the rig has to be
    // listening to receive them. Row i holds booster scale 1 + 0.1 * i and gameplay scale 2 + 0.5
    // * i, so row 4 is 1.4 and 4.
    HoleCameraTest() {
        hole = Engine::GameObject::Create("Hole");
        Engine::GameObject* root = Engine::GameObject::Create("Rig");
        Engine::GameObject* booster = Engine::GameObject::Create("Booster", &root->GetTransform());
        Engine::GameObject* gameplay =
            Engine::GameObject::Create("Gameplay", &booster->GetTransform());
        Engine::GameObject* cam = Engine::GameObject::Create("Cam", &gameplay->GetTransform());
        camera = cam->AddComponent<Engine::Camera>();
        rig = root->AddComponent<HoleCameraController>();
        rig->HoleT = &hole->GetTransform();
        rig->BoosterCamT = &booster->GetTransform();
        rig->GameplayCamT = &gameplay->GetTransform();
        rig->MainCam = camera;
        rig->DefaultFov = 60.f;
        rig->ZoomFov = 75.f;
        camera->SetFieldOfView(60.f);
        // Five rows, as the meta file sends them.
        for (int i = 0; i < 5; ++i)
            EventManager::DoFireAddCameraDataEvent(1.f + 0.1f * static_cast<float>(i),
                                                   2.f + 0.5f * static_cast<float>(i));
    }
    ~HoleCameraTest() override {
        // Unsubscribe before the hub outlives the rig.
        rig->GetGameObject().SetActive(false);
    }
    void RunSeconds(double s) { world.RunFor(s); }
    float BoosterScale() const { return rig->BoosterCamT->LocalScale().x; }
    float GameplayScale() const { return rig->GameplayCamT->LocalScale().x; }

    Engine::GameObject* hole = nullptr;
    Engine::Camera* camera = nullptr;
    HoleCameraController* rig = nullptr;
};

TEST_F(HoleCameraTest, RigScalesFollowTheRowsAndClampToTheLastOne) {
    ASSERT_EQ(rig->BoosterScales().size(), 5u);
    struct Case {
        int Level;
        float Booster, Gameplay;
    };
    // Level 2 reads row 2: 1.2 and 2 + 2 * 0.5 = 3. Levels 7 and 100 lie past the five rows and
    // get row 4. With false the scale is set during the event, so no frame has to run before the
    // checks.
    for (const Case c : {Case{0, 1.f, 2.f}, Case{2, 1.2f, 3.f}, Case{4, 1.4f, 4.f},
                         Case{7, 1.4f, 4.f}, Case{100, 1.4f, 4.f}}) {
        SCOPED_TRACE(c.Level);
        EventManager::DoFireUpdateBoosterCamScale(c.Level, false);
        EventManager::DoFireUpdateGameplayCamScaleEvent(c.Level, false);
        EXPECT_FLOAT_EQ(BoosterScale(), c.Booster);
        EXPECT_FLOAT_EQ(GameplayScale(), c.Gameplay);
    }
}

TEST_F(HoleCameraTest, AnAnimatedStepTakesPointFourSecondsAndTheOuterRigFollowsTheHole) {
    world.Step();
    // The scale starts at 1 and row 2 asks for 3. After 0.2 seconds it must be in between, and
    // after 0.45 it must have arrived exactly.
    EventManager::DoFireUpdateGameplayCamScaleEvent(2, true);
    RunSeconds(0.2);
    EXPECT_GT(GameplayScale(), 1.f);
    EXPECT_LT(GameplayScale(), 3.f);
    RunSeconds(0.25);
    EXPECT_FLOAT_EQ(GameplayScale(), 3.f);

    hole->GetTransform().SetPosition({3.f, 0.f, -4.f});
    world.Step();
    EXPECT_EQ(rig->BoosterCamT->Position(), Engine::Vector3(3.f, 0.f, -4.f));
}

TEST_F(HoleCameraTest, WhileZoomedRigRequestsAreDroppedNotDeferred) {
    // Sets 2.5 before zooming, as a value to hold on to. Row 3 would give 3.5 and 1.3, so an
    // unchanged 2.5 and 1 show that both the animated and the immediate request were dropped.
    EventManager::DoFireUpdateGameplayCamScaleEvent(1, false);
    EventManager::DoFireZoomCameraEvent(true);
    EXPECT_TRUE(rig->ZoomState);
    EventManager::DoFireUpdateGameplayCamScaleEvent(3, true);
    EventManager::DoFireUpdateBoosterCamScale(3, false);
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(GameplayScale(), 2.5f);
    EXPECT_FLOAT_EQ(BoosterScale(), 1.f);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 75.f);

    // Un-zooming does not replay the lost step; the next one applies.
    EventManager::DoFireZoomCameraEvent(true);
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(GameplayScale(), 2.5f);
    EventManager::DoFireUpdateGameplayCamScaleEvent(4, false);
    EXPECT_FLOAT_EQ(GameplayScale(), 4.f);
}

// The event's argument is true both times, yet the second call zooms out: each call flips the
// state. The way back is still running after 0.35 seconds and finished by 0.75, so it is a tween
// of its own and not a jump.
TEST_F(HoleCameraTest, ZoomTwiceReturnsToTheDefaultFieldOfViewAfterTheTween) {
    world.Step();
    EventManager::DoFireZoomCameraEvent(true);
    RunSeconds(0.3);
    EventManager::DoFireZoomCameraEvent(true);  // kills the running zoom-in
    EXPECT_FALSE(rig->ZoomState);
    RunSeconds(0.35);
    EXPECT_NE(camera->FieldOfView(), 60.f);
    RunSeconds(0.4);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 60.f);
}

TEST_F(HoleCameraTest, LevelLoadAndBossFightResetTheZoomAtOnce) {
    struct Case {
        const char* Name;
        void (*Fire)();
        float Booster, Gameplay;  // rig scales afterwards
    };
    // A level load ends the zoom but leaves both scales as they were, row 4's 1.4 and row 0's 2.
    // The boss fight also returns both to 1.
    const Case cases[] = {
        {"level load", [] { EventManager::DoFireGameLoadingCompleteEvent(); }, 1.4f, 2.f},
        {"boss fight", [] { EventManager::DoFireStartMonsterSequenceEvent(); }, 1.f, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The scales are requested before zooming, since the rig would ignore them afterwards. As
        // the zoom event flips the state, each case also relies on the previous one having ended
        // unzoomed.
        EventManager::DoFireUpdateBoosterCamScale(4, false);
        EventManager::DoFireUpdateGameplayCamScaleEvent(0, false);
        EventManager::DoFireZoomCameraEvent(true);
        // Stops partway through the zoom, so the event has a running tween to end and the field of
        // view must jump to 60 without a frame passing.
        RunSeconds(0.3);
        c.Fire();
        EXPECT_FALSE(rig->ZoomState);
        EXPECT_FLOAT_EQ(camera->FieldOfView(), 60.f);
        RunSeconds(1.0);
        EXPECT_FLOAT_EQ(camera->FieldOfView(), 60.f);  // the zoom tween was killed
        EXPECT_FLOAT_EQ(BoosterScale(), c.Booster);
        EXPECT_FLOAT_EQ(GameplayScale(), c.Gameplay);
    }
}

}  // namespace

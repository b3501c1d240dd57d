// The hole on real physics: joystick steering, the cut ground rebuilt only when the hole changed,
// props tipping through the cut and reaching the detector, growth by score and by the size
// booster with their speed rules, and the first-touch and keyboard rules of the joystick.
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Core/GameObject.h"
#include "Engine/Input/Input.h"
#include "Engine/Physics/Layers.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectTransform.h"
#include "Game/Data/Profile.h"
#include "Game/Hole/Ground/Ground.h"
#include "Game/Hole/Ground/HoleController.h"
#include "Game/Hole/Ground/HoleJoystick.h"
#include "Game/Hole/HoleTestSupport.h"
#include "Game/Hole/Level/FallenDetector.h"
#include "Game/Hole/Level/LevelContentBuilder.h"
#include "UI/ScoreFlyEffect.h"

using Gulpa::BoosterType;
using Gulpa::CollectableType;
using Gulpa::HoleController;
using Gulpa::Profile;
using ZarnKit::Events::EventManager;

namespace {

Engine::Template Popup(const char* name) {
    return {name, [](Engine::GameObject& root) {
                auto* text = root.AddComponent<Engine::Text>();
                root.AddComponent<Gulpa::ScoreFlyEffect>()->NumberText = text;
            }};
}

// A 12 x 12 ground, the hole at the origin with a 64-point outline of radius 0.5, a joystick and
// a detector below the ground.
class HoleControllerTest : public HoleTest::HoleWorldTest {
protected:
    HoleControllerTest() {
        Engine::Input::Reset();
        Engine::Input::Install(world);
        hub.Subscribe();
        ground =
            Gulpa::Ground::Create(nullptr, {{-6.f, -6.f}, {6.f, -6.f}, {6.f, 6.f}, {-6.f, 6.f}});

        Engine::GameObject* holeObject = Engine::GameObject::Create("Hole");
        hole = holeObject->AddComponent<HoleController>();
        auto* trigger = holeObject->AddComponent<Engine::BoxCollider>();
        trigger->SetIsTrigger(true);
        trigger->SetCenter({0.f, -1.f, 0.f});
        trigger->SetSize({1.3f, 3.f, 1.3f});
        ground->Hole = hole;
        hole->Hole2dCollider =
            Engine::GameObject::Create("Hole2D")->AddComponent<Engine::PolygonCollider2D>();
        hole->Hole2dCollider->SetPoints(Gulpa::HoleOutline(64, 0.5f));
        hole->Ground2dCollider = ground->Ground2dCollider;
        hole->GroundCollider = ground->GroundCollider;
        hole->GeneratedMeshCollider = ground->GeneratedMeshCollider;

        Engine::GameObject* vfxObject =
            Engine::GameObject::Create("Vfx", &holeObject->GetTransform());
        vfx = vfxObject->AddComponent<Gulpa::HoleVfx>();
        popups = Engine::GameObject::Create("Popups");
        vfx->TimePopupContainer = &popups->GetTransform();
        vfx->SizeTextPopupContainer = &popups->GetTransform();
        vfx->SpeedPopupContainer = &popups->GetTransform();
        vfx->TimeBoosterVfxPrefab = Popup("Time");
        vfx->SizeTextVfxPrefab = Popup("Size");
        vfx->SpeedBoosterVfxPrefab = Popup("Speed");
        hole->Vfx = vfx;

        Engine::GameObject* canvas = Engine::GameObject::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        Engine::GameObject* zone = Engine::GameObject::Create("Joystick", &canvas->GetTransform());
        zone->AddComponent<Engine::RectTransform>()->Stretch();
        zone->AddComponent<Engine::Image>();
        joystick = zone->AddComponent<Engine::FloatingJoystick>();
        rules = zone->AddComponent<Gulpa::HoleJoystick>();
        hole->Joystick = joystick;
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();

        Engine::GameObject* detector =
            Box("Detector", {0.f, -3.f, 0.f}, {20.f, 2.f, 20.f}, EngineTest::Body::None, true);
        detector->AddComponent<Gulpa::FallenDetector>()->PlaySound = [](Gulpa::SoundType) {};
        EventManager::OnStartGame += ZarnKit::Events::Action<>(this, &HoleControllerTest::Started);
    }
    ~HoleControllerTest() override {
        EventManager::OnStartGame -= ZarnKit::Events::Action<>(this, &HoleControllerTest::Started);
        Engine::Input::Reset();
    }
    void Started() { ++starts; }

    // A resting prop of the small catalogue (kinematic until it reaches the hole).
    Engine::GameObject* Prop(CollectableType kind, float x, float z) {
        const Gulpa::LevelProp prop{kind, {x, 0.f, z}, 0.f, -1};
        return Gulpa::LevelContentBuilder::BuildProp(catalog, catalog->Templates.at(kind), prop,
                                                     Gulpa::ToString(kind), props->GetTransform());
    }
    Engine::Vector3 HolePosition() const { return hole->GetTransform().Position(); }
    float Scale() const { return hole->GetTransform().LocalScale().x; }
    // A fresh level load with the given bought size.
    void LoadWithBoughtSize(float size) {
        Profile::AppliedBoosterReward_Set(BoosterType::Size, size);
        EventManager::DoFireGameLoadingCompleteEvent();
    }
    int Popups() const { return static_cast<int>(popups->GetTransform().ChildCount()); }

    std::shared_ptr<Gulpa::CollectableCatalog> catalog = HoleTest::SmallCatalog();
    Engine::GameObject* props = Engine::GameObject::Create("Props");
    Gulpa::Ground* ground = nullptr;
    HoleController* hole = nullptr;
    Gulpa::HoleVfx* vfx = nullptr;
    Engine::GameObject* popups = nullptr;
    Engine::FloatingJoystick* joystick = nullptr;
    Gulpa::HoleJoystick* rules = nullptr;
    int starts = 0;
};

TEST_F(HoleControllerTest, JoystickDragMovesTheHoleAndPropsOnItsWayFallThroughOntoTheDetector) {
    Engine::GameObject* gun = Prop(CollectableType::Gun, 2.f, 0.f);
    Engine::GameObject* mine = Prop(CollectableType::Mine, 2.f, 0.f + 1.5f);
    Engine::GameObject* far = Prop(CollectableType::Gun, -4.f, -4.f);
    EventManager::DoFireGameLoadingCompleteEvent();
    world.Step();
    const float speed = hole->MoveSpeed;

    // Press in the middle of the screen and drag to the right, as a finger would.
    const Engine::Vector2 centre = Engine::Input::ScreenSize() * 0.5f;
    Engine::Input::QueuePointerDown(0, centre);
    world.Step();
    Engine::Input::QueuePointerMove(0, centre + Engine::Vector2(1000.f, 0.f));
    world.Step();
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(joystick->Direction().x, 1.f);
    const float x0 = HolePosition().x;
    RunFrames(10);
    EXPECT_NEAR(HolePosition().x - x0, speed * 0.02f * 10.f, 1e-4f);
    EXPECT_FLOAT_EQ(HolePosition().z, 0.f);

    // Hold the hole under the gun, then take it up to the mine.
    while (HolePosition().x < 2.f)
        world.Step();
    Engine::Input::QueuePointerMove(0, centre);
    RunSeconds(1.5);
    Engine::Input::QueuePointerMove(0, centre + Engine::Vector2(0.f, 1000.f));
    while (HolePosition().z < 1.5f)
        world.Step();
    Engine::Input::QueuePointerUp(0, centre);
    RunSeconds(1.5);

    EXPECT_EQ(hub.Events, (std::vector<std::string>{"collected Gun 10", "collected Mine 5"}));
    EXPECT_FALSE(gun->GetTransform().GetChild(0).GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(mine->GetTransform().GetChild(0).GetGameObject().ActiveInHierarchy());
    // Out of the hole's way: still standing on the solid ground.
    EXPECT_NEAR(far->GetTransform().GetChild(0).Position().y, 0.f, 0.05f);
    EXPECT_EQ(starts, 1);
}

TEST_F(HoleControllerTest, TheGroundIsRebuiltOnlyWhenTheHoleChanged) {
    EventManager::DoFireGameLoadingCompleteEvent();
    world.Step();
    const int afterLoad = hole->MeshRebuildCount();
    EXPECT_GE(afterLoad, 1);
    const auto first = hole->GeneratedMesh();
    RunFrames(20);
    EXPECT_EQ(hole->MeshRebuildCount(), afterLoad);  // a standing hole costs nothing

    // Steer with a key for a few frames: one rebuild per step in which the hole moved.
    Engine::Input::QueueKeyDown(Engine::KeyCode::W);
    int moves = 0;
    for (int frame = 0; frame < 10; ++frame) {
        if (frame == 5)
            Engine::Input::QueueKeyUp(Engine::KeyCode::W);
        const Engine::Vector3 before = HolePosition();
        world.Step();
        moves += HolePosition() != before;
    }
    EXPECT_EQ(moves, 5);
    EXPECT_EQ(hole->MeshRebuildCount(), afterLoad + moves);
    EXPECT_NE(hole->GeneratedMesh(), first);
    EXPECT_EQ(first.use_count(), 1);  // the old mesh is released: only this test holds it
    // Path 1 of the ground shape is the hole's outline around its new position.
    const auto& cut = ground->Ground2dCollider->GetPath(1);
    ASSERT_EQ(cut.size(), 64u);
    Engine::Vector2 centre{0.f};
    for (const Engine::Vector2& p : cut)
        centre += p / 64.f;
    EXPECT_NEAR(centre.x, HolePosition().x, 1e-4f);
    EXPECT_NEAR(centre.y, HolePosition().z, 1e-4f);
}

TEST_F(HoleControllerTest, LevelSetUpTakesTheBoughtSizeAndItsSpeed) {
    struct Case {
        float Bought, Scale, Speed;
    };
    // Defaults: HoleDefaultSpeed 3, SpeedScaleMult 0.5; a scale of exactly 1 adds nothing.
    for (const Case c : {Case{0.f, 1.f, 3.f}, Case{1.f, 1.f, 3.f}, Case{1.2f, 1.2f, 3.6f},
                         Case{0.8f, 0.8f, 3.f}}) {
        SCOPED_TRACE(c.Bought);
        hole->MoveSpeed = 99.f;
        LoadWithBoughtSize(c.Bought);
        EXPECT_FLOAT_EQ(Scale(), c.Scale);
        EXPECT_FLOAT_EQ(hole->MoveSpeed, c.Speed);
    }
}

TEST_F(HoleControllerTest, GrowthByScoreIsAFactorTweenedOverPointFifteenSecondsThenSpeedFollows) {
    LoadWithBoughtSize(1.2f);
    world.Step();
    EventManager::DoFireHoleSizeUpdateEvent(1.25f, false);
    EXPECT_EQ(Popups(), 1);  // the size text shows at once
    RunFrames(4);            // 0.08 s
    EXPECT_GT(Scale(), 1.2f);
    EXPECT_LT(Scale(), 1.5f);
    EXPECT_FLOAT_EQ(hole->MoveSpeed, 3.6f);
    RunFrames(5);
    EXPECT_FLOAT_EQ(Scale(), 1.5f);
    EXPECT_FLOAT_EQ(hole->MoveSpeed, 3.75f);
    RunSeconds(2.1);
    EXPECT_EQ(Popups(), 0);  // the size text removes itself

    // An absolute size is a target scale; the speed stays.
    EventManager::DoFireHoleSizeUpdateEvent(2.f, true);
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(Scale(), 2.f);
    EXPECT_FLOAT_EQ(hole->MoveSpeed, 3.75f);
}

TEST_F(HoleControllerTest, SizeBoosterSetsAnAbsoluteScaleAndOnlyTheBoughtOneIsStored) {
    struct Case {
        bool Absolute;
        float Stored, Speed;
    };
    for (const Case c : {Case{false, 1.6f, 3.8f}, Case{true, 1.2f, 3.6f}}) {
        SCOPED_TRACE(c.Absolute);
        LoadWithBoughtSize(1.2f);
        world.Step();
        EventManager::DoFireApplySizeBoosterEvent(1.6f, c.Absolute);
        RunSeconds(0.3);
        EXPECT_FLOAT_EQ(Scale(), 1.6f);  // not 1.2 x 1.6
        EXPECT_FLOAT_EQ(Profile::AppliedBoosterReward_Get(BoosterType::Size), c.Stored);
        EXPECT_FLOAT_EQ(hole->MoveSpeed, c.Speed);
    }
}

TEST_F(HoleControllerTest, SpeedBoosterFactorIsLostAtTheNextGrowthStep) {
    LoadWithBoughtSize(0.f);
    world.Step();
    EventManager::DoFireApplyTempSpeedBoosterEvent(1.5f, false);
    EXPECT_FLOAT_EQ(hole->MoveSpeed, 4.5f);
    EXPECT_EQ(Popups(), 1);
    EventManager::DoFireHoleSizeUpdateEvent(1.2f, false);
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(hole->MoveSpeed, 3.f + 0.5f * 1.2f);
}

TEST_F(HoleControllerTest, TimeBoosterPopupReadsPlusSeconds) {
    EventManager::DoFireApplyTimeBoosterEvent(10);
    ASSERT_EQ(Popups(), 1);
    EXPECT_EQ(popups->GetTransform()
                  .GetChild(0)
                  .GetGameObject()
                  .GetComponent<Gulpa::ScoreFlyEffect>()
                  ->NumberText->GetText(),
              "+10s");
    RunSeconds(3.0);
    EXPECT_EQ(Popups(), 1);  // it is not removed by the hole
}

TEST_F(HoleControllerTest, FirstTouchOfEachLoadStartsTheAttemptOnce) {
    const Engine::Vector2 centre = Engine::Input::ScreenSize() * 0.5f;
    auto tap = [&] {
        Engine::Input::QueuePointerDown(0, centre);
        world.Step();
        Engine::Input::QueuePointerUp(0, centre);
        world.Step();
    };
    EventManager::DoFireGameLoadingCompleteEvent();
    world.Step();
    tap();
    tap();
    EXPECT_EQ(starts, 1);
    // A restart loads again: the next first touch starts again, even when the joystick was
    // hidden during the load.
    hole->DisableInput();
    EventManager::DoFireGameLoadingCompleteEvent();
    world.Step();
    EXPECT_TRUE(joystick->GetGameObject().ActiveSelf());
    tap();
    tap();
    EXPECT_EQ(starts, 2);
}

// As the game sets it (multi-touch off): a flood of ten thousand events in one frame, second
// and third fingers tapping and dragging, keys hammered: the hole follows the first finger alone,
// and when the window loses focus in mid-drag the drag ends and the next touch drags again.
TEST_F(HoleControllerTest, FloodsAndOtherFingersLeaveTheDragToTheFirstFingerUntilFocusIsLost) {
    Engine::Input::SetMultiTouchEnabled(false);
    EventManager::DoFireGameLoadingCompleteEvent();
    world.Step();
    const Engine::Vector2 centre = Engine::Input::ScreenSize() * 0.5f;
    const Engine::Vector2 right = centre + Engine::Vector2(1000.f, 0.f);
    Engine::Input::QueuePointerDown(0, centre);
    world.Step();
    Engine::Input::QueuePointerMove(0, right);
    for (int i = 0; i < 2500; ++i) {
        const int finger = 1 + i % 2;
        const Engine::Vector2 left = centre - Engine::Vector2(1000.f, 10.f * (i % 50));
        Engine::Input::QueuePointerDown(finger, left);
        Engine::Input::QueuePointerMove(finger, left - Engine::Vector2(0.f, 500.f));
        Engine::Input::QueuePointerUp(finger, left);
        Engine::Input::QueueEvent(
            {i % 2 ? Engine::InputEventType::KeyUp : Engine::InputEventType::KeyDown,
             Engine::MousePointerId,
             {},
             Engine::KeyCode::A,
             {}});
    }
    RunFrames(4);
    EXPECT_EQ(Engine::Input::PointerCount(), 1u);
    EXPECT_FLOAT_EQ(joystick->Direction().x, 1.f) << "the first finger's drag";
    EXPECT_FLOAT_EQ(joystick->Direction().y, 0.f);
    const float x0 = HolePosition().x;
    RunFrames(5);
    EXPECT_GT(HolePosition().x, x0);

    // The first finger is never lifted: the window loses focus, the drag ends.
    Engine::Input::QueueReleaseAll();
    RunFrames(2);
    EXPECT_EQ(Engine::Input::PointerCount(), 0u);
    EXPECT_EQ(joystick->Direction(), Engine::Vector2(0.f));
    const float stopped = HolePosition().x;
    RunFrames(10);
    EXPECT_FLOAT_EQ(HolePosition().x, stopped);

    // Focus is back: a new touch drags again, here to the left.
    Engine::Input::QueuePointerDown(3, centre);
    world.Step();
    Engine::Input::QueuePointerMove(3, centre - Engine::Vector2(1000.f, 0.f));
    RunFrames(2);
    EXPECT_FLOAT_EQ(joystick->Direction().x, -1.f);
    EXPECT_EQ(starts, 1);
}

TEST_F(HoleControllerTest, KeysSteerOnlyWhileNoFingerIsDown) {
    EventManager::DoFireGameLoadingCompleteEvent();
    world.Step();
    struct Case {
        std::vector<Engine::KeyCode> Keys;
        Engine::Vector2 Direction;
    };
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {{Engine::KeyCode::W}, {0.f, 1.f}},
        {{Engine::KeyCode::W, Engine::KeyCode::D}, {d, d}},
        {{Engine::KeyCode::A, Engine::KeyCode::D}, {0.f, 0.f}},
        {{}, {0.f, 0.f}},
    };
    for (const Case& c : cases) {
        for (Engine::KeyCode k : c.Keys)
            Engine::Input::QueueKeyDown(k);
        RunFrames(2);
        EXPECT_NEAR(joystick->Direction().x, c.Direction.x, 1e-5f);
        EXPECT_NEAR(joystick->Direction().y, c.Direction.y, 1e-5f);
        for (Engine::KeyCode k : c.Keys)
            Engine::Input::QueueKeyUp(k);
        RunFrames(2);
        EXPECT_EQ(joystick->Direction(), Engine::Vector2(0.f));
    }
    // A finger down wins over held keys.
    const Engine::Vector2 centre = Engine::Input::ScreenSize() * 0.5f;
    Engine::Input::QueuePointerDown(0, centre);
    Engine::Input::QueueKeyDown(Engine::KeyCode::W);
    world.Step();
    Engine::Input::QueuePointerMove(0, centre + Engine::Vector2(-1000.f, 0.f));
    RunFrames(2);
    EXPECT_FLOAT_EQ(joystick->Direction().x, -1.f);
    EXPECT_NEAR(joystick->Direction().y, 0.f, 1e-5f);
    const float z = HolePosition().z;
    RunFrames(3);
    EXPECT_FLOAT_EQ(HolePosition().z, z);
}

}  // namespace

/*
 * Checks what happens to props once they fall, together with smaller pieces around the hole: the
 * magnet, the ground material and the switch that silences the debug log. In the swallowing tests
 * real physics carries a prop into the detector, which announces it with its score, plays a sound,
 * hides the prop and keeps it in a list until the boss fight is over. The magnet tests read the
 * pull back from a body's velocity. Time passes only when a test steps the world, so results are
 * read after enough frames have run.
 */
#include <gtest/gtest.h>

#include "Engine/Log/Debug.h"
#include "Engine/Physics/Layers.h"
#include "Engine/Resources/Resources.h"
#include "Game/Data/Profile.h"
#include "Game/Hole/Flow/DebugChecker.h"
#include "Game/Hole/Ground/GroundMaterialController.h"
#include "Game/Hole/Ground/Magnet.h"
#include "Game/Hole/HoleTestSupport.h"
#include "Game/Hole/Level/Collectable.h"
#include "Game/Hole/Level/FallenDetector.h"
#include "Game/Hole/Level/Level.h"
#include "Game/Hole/Level/LevelContentBuilder.h"
#include "Game/Hole/Level/LevelController.h"

using Gulpa::CollectableType;
using Gulpa::FallenDetector;
using Gulpa::LevelContentBuilder;
using Gulpa::Profile;
using Gulpa::SoundType;
using ZarnKit::Events::EventManager;

namespace {

// A detector volume below y = -1 and props dropped into it from above.
class SwallowingTest : public HoleTest::HoleWorldTest {
protected:
    // The hub has to be subscribed before anything falls, as the tests read the collected events
    // from it. The sound window is fixed at half a second and sounds go to a list.
    SwallowingTest() {
        hub.Subscribe();
        Engine::GameObject* go =
            Box("Detector", {0.f, -3.f, 0.f}, {10.f, 2.f, 10.f}, EngineTest::Body::None, true);
        detector = go->AddComponent<FallenDetector>();
        detector->soundTime = 0.5f;
        detector->PlaySound = [this](SoundType s) { sounds.push_back(s); };
        props = Engine::GameObject::Create("Props");
    }

    // A prop of the small catalogue, already falling from height y.
    Engine::GameObject* Drop(CollectableType kind, float x, float y = 0.f) {
        const Gulpa::LevelProp prop{kind, {x, y, 0.f}, 0.f, -1};
        // The kind needs a template in the catalogue, because it is looked up with at() and not
        // created on demand.
        Engine::GameObject* root =
            LevelContentBuilder::BuildProp(catalog, catalog->Templates.at(kind), prop,
                                           Gulpa::ToString(kind), props->GetTransform());
        // Built props that are not loose rest on a kinematic body and would hang in the air, so
        // the body is released here.
        BodyOf(&root->GetTransform().GetChild(0).GetGameObject()).SetIsKinematic(false);
        return root;
    }
    // Adds 1 for each event that begins with "collected"; other events on the hub do not count.
    int Collected() const {
        int n = 0;
        for (const std::string& e : hub.Events)
            n += e.rfind("collected", 0) == 0;
        return n;
    }

    std::shared_ptr<Gulpa::CollectableCatalog> catalog = HoleTest::SmallCatalog();
    FallenDetector* detector = nullptr;
    Engine::GameObject* props = nullptr;
    std::vector<SoundType> sounds;
};

// Power is a bonus in percent: the gun's 10 points become 10 * 1.2 = 12 at 20 and 10 * 2.5 = 25 at
// 150. A swallowed prop is only deactivated, so the three cases leave three entries waiting to be
// destroyed.
TEST_F(SwallowingTest, AFallenPropIsScoredWithThePowerBonusAndHidden) {
    struct Case {
        float Power;
        const char* Event;
    };
    for (const Case c : {Case{0.f, "collected Gun 10"}, Case{20.f, "collected Gun 12"},
                         Case{150.f, "collected Gun 25"}}) {
        SCOPED_TRACE(c.Power);
        hub.Events.clear();
        Profile::SetPower(c.Power);
        Engine::GameObject* gun = Drop(CollectableType::Gun, 0.f);
        RunSeconds(1.0);
        EXPECT_EQ(hub.Events, (std::vector<std::string>{c.Event}));
        EXPECT_FALSE(gun->ActiveSelf());
    }
    EXPECT_EQ(detector->ObjectsToDestroyCount(), 3u);
}

// Joins detector and controller through the events alone; neither is given a pointer to the other.
// The score is 10 + 1 + 5 + 1 = 17, and four of the ten items are gone.
TEST_F(SwallowingTest, TheLevelControllerCountsWhatFallsByKind) {
    auto* level = Engine::GameObject::Create("Level")->AddComponent<Gulpa::LevelController>();
    level->PlaySound = [](SoundType) {};
    // Sent after the component exists, since the controller has to be listening to take in the
    // row.
    EventManager::DoFireAddLevelDataEvent(
        std::make_shared<Gulpa::GulpaLevelData>(Gulpa::GulpaLevelData{0, 60.f, 100.f, 0, 0}));
    level->LevelData = {{"L", [](Engine::GameObject& root) {
                             root.AddComponent<Gulpa::Level>()->CollectableCount = 10;
                         }}};
    level->LoadLevel();
    Drop(CollectableType::Gun, -2.f);
    Drop(CollectableType::Bullet, 0.f);
    Drop(CollectableType::Mine, 2.f);
    // Starts one unit higher than the rest, so it falls for longer; the run time of 1.5 s allows
    // for that.
    Drop(CollectableType::Bullet, 3.f, 1.f);
    RunSeconds(1.5);
    EXPECT_FLOAT_EQ(level->CurrentScore(), 17.f);
    EXPECT_EQ(level->CollectablesLeft(), 6);
    const auto& counts = *level->CollectedCounts();
    EXPECT_EQ(counts.GetValueOrDefault(CollectableType::Gun), 1);
    EXPECT_EQ(counts.GetValueOrDefault(CollectableType::Bullet), 2);
    EXPECT_EQ(counts.GetValueOrDefault(CollectableType::Mine), 1);
}

// Being swallowed takes both the collectable layer and a holder above the body. Each of the two
// objects lacks one of them and must stay active, without score or sound.
TEST_F(SwallowingTest, ObjectsThatAreNotCollectablesAreIgnored) {
    // On the layer but without a holder above it, and a holder's body off the layer.
    Engine::GameObject* stray =
        Box("Stray", {0.f, 0.f, 0.f}, {0.3f, 0.3f, 0.3f}, EngineTest::Body::Dynamic);
    stray->SetLayer(Engine::Layers::kCollectable);
    stray->AddComponent<Gulpa::Collectable>();
    Engine::GameObject* offLayer = Drop(CollectableType::Gun, 2.f);
    offLayer->GetTransform().GetChild(0).GetGameObject().SetLayer(Engine::Layers::kDefault);
    RunSeconds(1.0);
    EXPECT_EQ(Collected(), 0);
    EXPECT_TRUE(stray->ActiveSelf());
    EXPECT_TRUE(offLayer->ActiveSelf());
    EXPECT_TRUE(sounds.empty());
}

// A sound opens a window of soundTime, 0.5 s here, in which further props are scored but make no
// noise. The score events must not depend on the sound.
TEST_F(SwallowingTest, OneCollectionSoundPlaysPerSoundTimeWindow) {
    Drop(CollectableType::Gun, -2.f);
    Drop(CollectableType::Mine, 2.f);  // lands in the same step: silent
    RunSeconds(1.0);
    EXPECT_EQ(Collected(), 2);
    EXPECT_EQ(sounds, (std::vector<SoundType>{SoundType::Col_Gun}));

    // A prop landing about 0.3 s after a sound is silent; one landing later plays again.
    sounds.clear();
    Drop(CollectableType::Bullet, -2.f);
    // 15 steps of 0.02 s are 0.3 s, so the gun lands well inside the bullet's window.
    RunFrames(15);
    Drop(CollectableType::Gun, 2.f);
    RunSeconds(1.0);
    EXPECT_EQ(Collected(), 4);
    EXPECT_EQ(sounds, (std::vector<SoundType>{SoundType::Col_Bullet}));
    // By now the bullet's sound lies more than 0.5 s back, so the mine is heard.
    Drop(CollectableType::Mine, 0.f);
    RunSeconds(1.0);
    EXPECT_EQ(sounds, (std::vector<SoundType>{SoundType::Col_Bullet, SoundType::Col_Mine}));
}

TEST_F(SwallowingTest, EveryKindHasItsCollectionSound) {
    const std::pair<CollectableType, SoundType> table[] = {
        {CollectableType::Bomb, SoundType::Col_Bomb},
        {CollectableType::Bullet, SoundType::Col_Bullet},
        {CollectableType::C4, SoundType::Col_C4},
        {CollectableType::GasCan, SoundType::Col_GasCan},
        {CollectableType::Grenade, SoundType::Col_Grenade},
        {CollectableType::Gun, SoundType::Col_Gun},
        {CollectableType::Mine, SoundType::Col_Mine},
        {CollectableType::Nuke, SoundType::Col_Nuke},
        {CollectableType::ShotgunShell, SoundType::Col_ShotGunShell},
        {CollectableType::Shuriken, SoundType::Col_Shuriken},
        {CollectableType::SMG, SoundType::Col_SMG}};
    for (const auto& [kind, sound] : table)
        EXPECT_EQ(FallenDetector::CollectSound(kind), sound) << Gulpa::ToString(kind);
    // A value outside the enumeration gives no sound instead of some default one.
    EXPECT_EQ(FallenDetector::CollectSound(static_cast<CollectableType>(99)), std::nullopt);
}

// Destruction is spread over frames, one object each, so four fallen props need four steps.
// Nothing is destroyed before the event that ends the fight.
TEST_F(SwallowingTest, FallenObjectsAreDestroyedOnePerFrameAfterTheBossFight) {
    // References rather than raw pointers: they turn false when their object is destroyed, which
    // is what alive() counts.
    std::vector<Engine::Ref<Engine::GameObject>> fallen;
    for (int i = 0; i < 4; ++i)
        fallen.emplace_back(Drop(CollectableType::Bullet, -3.f + 2.f * static_cast<float>(i)));
    RunSeconds(1.0);
    ASSERT_EQ(detector->ObjectsToDestroyCount(), 4u);

    auto alive = [&] {
        int n = 0;
        for (const auto& f : fallen)
            n += static_cast<bool>(f);
        return n;
    };
    EventManager::DoFireCompletedMonsterSequenceEvent();
    // If each event started its own round, two objects would vanish per step and the first check
    // for 3 would fail.
    EventManager::DoFireCompletedMonsterSequenceEvent();  // a second call does not double up
    for (int expected = 3; expected >= 0; --expected) {
        world.Step();
        EXPECT_EQ(alive(), expected);
    }
    EXPECT_EQ(detector->ObjectsToDestroyCount(), 0u);
}

class MagnetTest : public HoleTest::HoleWorldTest {
protected:
    // The collider and area are set before the first step, because that is when the object is
    // scaled to MagnetArea.
    MagnetTest() {
        Engine::GameObject* go = Engine::GameObject::Create("Magnet");
        auto* a = go->AddComponent<Engine::BoxCollider>();
        a->SetIsTrigger(true);
        magnet = go->AddComponent<Gulpa::Magnet>();
        magnet->MagnetArea = 4.f;
        world.Step();  // its reach is scaled after the first frame
    }
    // A collectable body resting kinematically at position, without gravity.
    Engine::Rigidbody* Prop(const Engine::Vector3& position) {
        Engine::GameObject* go =
            Box("Prop", position, {0.2f, 0.2f, 0.2f}, EngineTest::Body::Kinematic);
        go->SetLayer(Engine::Layers::kCollectable);
        BodyOf(go).SetUseGravity(false);
        return &BodyOf(go);
    }

    Gulpa::Magnet* magnet = nullptr;
};

// A held body is made non-kinematic and pulled by a force that grows with its distance. For the
// body at x = 1 that is (-1, -0.25, 0) * 5 = (-5, -1.25, 0), or -0.1 in x velocity after one step.
// The third case is 0.5 from the centre, so 100 more pulls it down: -1.25 - 100 = -101.25.
TEST_F(MagnetTest, ItPullsCollectablesTowardsAPointBelowItsCentre) {
    EXPECT_EQ(magnet->GetTransform().LocalScale(), Engine::Vector3(4.f));
    struct Case {
        Engine::Vector3 Position;
        Engine::Vector3 Force;  // expected of one step
    };
    // (m - b + (0, -0.25, 0)) * 5, with 5 * 20 more downwards within 0.6 of the centre.
    const Case cases[] = {{{1.f, 0.f, 0.f}, {-5.f, -1.25f, 0.f}},
                          {{0.f, 0.f, -1.5f}, {0.f, -1.25f, 7.5f}},
                          {{0.5f, 0.f, 0.f}, {-2.5f, -101.25f, 0.f}}};
    for (const Case& c : cases) {
        Engine::Rigidbody* body = Prop(c.Position);
        // Exactly two frames: a third would add another pull and the velocity would no longer
        // match a single step.
        RunFrames(2);  // enter after one step, pulled in the next
        EXPECT_FALSE(body->IsKinematic());
        // Mass 1: one 0.02 s step of force F changes the velocity by F * 0.02.
        const Engine::Vector3 v = body->Velocity();
        EXPECT_NEAR(v.x, c.Force.x * 0.02f, 1e-3f);
        EXPECT_NEAR(v.y, c.Force.y * 0.02f, 1e-3f);
        EXPECT_NEAR(v.z, c.Force.z * 0.02f, 1e-3f);
        // Removed before the next case so that the magnet holds one body at a time and the two
        // cannot touch.
        Engine::DestroyImmediate(&body->GetGameObject());
    }
}

// The magnet lists a body once per trigger volume entered and pulls once per entry, so two entries
// give -10 instead of -5. Each exit takes away one entry, and both must be gone before the pull
// ends.
TEST_F(MagnetTest, ABodyEnteringTwiceIsPulledTwiceAsHardUntilItLeaves) {
    // A second trigger volume on the magnet: the body enters it too without leaving the first.
    auto* second = magnet->GetGameObject().AddComponent<Engine::BoxCollider>();
    second->SetIsTrigger(true);
    Engine::Rigidbody* body = Prop({1.f, 0.f, 0.f});
    RunFrames(2);
    EXPECT_EQ(magnet->DetectedCount(), 2u);
    EXPECT_NEAR(body->Velocity().x, -10.f * 0.02f, 1e-3f);

    body->GetTransform().SetPosition({20.f, 0.f, 0.f});  // out of both volumes
    RunFrames(3);
    EXPECT_EQ(magnet->DetectedCount(), 0u);
    // Wipes the speed gained so far; with no gravity, any speed found after the next frames would
    // have to come from the magnet.
    body->SetVelocity({0.f, 0.f, 0.f});
    RunFrames(2);
    EXPECT_NEAR(glm::length(body->Velocity()), 0.f, 1e-4f);
}

// The body is moved away while the magnet is off, so no exit would ever remove its entry.
// Switching off must therefore empty the list, or the magnet would keep pulling a body 20 units
// away once it is back on.
TEST_F(MagnetTest, SwitchedOffItForgetsWhatItHeld) {
    Engine::Rigidbody* body = Prop({1.f, 0.f, 0.f});
    RunFrames(2);
    ASSERT_EQ(magnet->DetectedCount(), 1u);
    magnet->GetGameObject().SetActive(false);  // no exits for a deactivated trigger
    body->GetTransform().SetPosition({20.f, 0.f, 0.f});
    body->SetVelocity({0.f, 0.f, 0.f});
    RunFrames(2);
    magnet->GetGameObject().SetActive(true);
    RunFrames(3);
    EXPECT_EQ(magnet->DetectedCount(), 0u);
    EXPECT_NEAR(glm::length(body->Velocity()), 0.f, 1e-4f);
}

// A body can be destroyed while held. Its entry still counts, but the frames after that must run
// without touching the dead body.
TEST_F(MagnetTest, DestroyedBodiesAreSkipped) {
    Engine::Rigidbody* body = Prop({1.f, 0.f, 0.f});
    RunFrames(2);
    Engine::DestroyImmediate(&body->GetGameObject());
    RunFrames(3);  // the dead entry stays listed until it would leave, and is skipped
    EXPECT_EQ(magnet->DetectedCount(), 1u);
}

class GroundMaterialTest : public HoleTest::HoleWorldTest {};

// The material is set when loading completes, so the profile level has to be stored before the
// event. Level 7 lies past the last index, 2, and gets the last entry.
TEST_F(GroundMaterialTest, TheLevelPicksTheGroundMaterialAndTheLastServesBeyond) {
    Engine::GameObject* go = Engine::GameObject::Create("Ground");
    auto* slot = go->AddComponent<Gulpa::GroundMaterialSlot>();
    auto* controller = go->AddComponent<Gulpa::GroundMaterialController>();
    controller->GroundRenderer = slot;
    controller->LevelMaterials = {{"Grass", {0.f, 1.f, 0.f, 1.f}},
                                  {"Sand", {1.f, 1.f, 0.f, 1.f}},
                                  {"Snow", {1.f, 1.f, 1.f, 1.f}}};
    const std::pair<int, const char*> cases[] = {
        {0, "Grass"}, {1, "Sand"}, {2, "Snow"}, {7, "Snow"}};
    for (const auto& [level, name] : cases) {
        Profile::SetLevel(level);
        EventManager::DoFireGameLoadingCompleteEvent();
        EXPECT_EQ(slot->SharedMaterial.Name, name) << level;
    }
}

TEST_F(GroundMaterialTest, TheMaterialsAssetIsReadEntryByEntry) {
    GameTest::TempFolder assets;
    const std::filesystem::path builtIn = Engine::Resources::Root();
    Engine::Resources::SetRoot(assets.Path());
    // Two good entries around two bad ones: a colour name that is not understood and an entry
    // without a colour. The bad ones are skipped, so Snow is entry 3 in the asset but 1 in the
    // result.
    assets.Write("Assets/GroundMaterials.json", R"({"LevelMaterials": [
        {"Name": "Meadow", "Colour": "#7DBA6A"},
        {"Name": "Broken", "Colour": "green"},
        {"Name": "Nameless"},
        {"Name": "Snow", "Colour": [1, 1, 1]}]})");
    const auto materials = Gulpa::LoadGroundMaterials("Assets/GroundMaterials");
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[0].Name, "Meadow");
    // The hex digits 7D are 125, so red is 125 / 255, about 0.49.
    EXPECT_NEAR(materials[0].Colour.r, 0x7D / 255.f, 1e-4f);
    // Three numbers are enough for a colour; alpha is filled in as 1.
    EXPECT_EQ(materials[1], (Gulpa::GroundMaterial{"Snow", {1.f, 1.f, 1.f, 1.f}}));
    // Problems name the entry by its place in the asset, counted from 0, so skipped entries can be
    // found there.
    EXPECT_TRUE(log.HasProblem({"GroundMaterials.json", "/LevelMaterials/1/Colour"}));
    EXPECT_TRUE(log.HasProblem({"GroundMaterials.json", "/LevelMaterials/2/Colour: missing"}));
    // Without the asset the ground keeps its level's colour: no materials, one clear error.
    log.Clear();
    EXPECT_TRUE(Gulpa::LoadGroundMaterials("Assets/Nowhere").empty());
    EXPECT_TRUE(log.HasProblem({"Assets/Nowhere", "missing"}));
    Engine::Resources::SetRoot(builtIn);
}

}  // namespace

namespace {

class DebugCheckerTest : public HoleTest::HoleWorldTest {
protected:
    // The minimum level is static and outlives the test, so it is reset here; otherwise later
    // tests would find their log silenced.
    ~DebugCheckerTest() override { Engine::Debug::SetMinimumLevel(Engine::LogLevel::Log); }
};

// Adding the component alone changes nothing, so "before" still gets through. After the first step
// even errors are dropped, which leaves a single line in the log.
TEST_F(DebugCheckerTest, ItSilencesTheDebugLogOnItsFirstFrame) {
    Engine::GameObject::Create("DebugChecker")->AddComponent<Gulpa::DebugChecker>();
    Engine::Debug::Log("before");
    world.Step();
    Engine::Debug::Log("after");
    Engine::Debug::LogError("after");
    ASSERT_EQ(log.Lines.size(), 1u);
    EXPECT_EQ(log.Lines[0].Text, "before");
}

}  // namespace

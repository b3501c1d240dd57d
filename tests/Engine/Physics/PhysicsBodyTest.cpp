/*
 * Checks how rigid bodies move and how they join and leave the simulation: falling and resting,
 * kinematic switching, force modes, drag, changes made through the transform, and enabling,
 * disabling or destroying. Tests build objects with the PhysicsTest helpers, let simulated time
 * pass with Step or RunSeconds, then compare heights, velocities and logged contacts. The expected
 * speeds depend on the physics step of 0.02 s. The floor's top is at y = 0, so a box resting on it
 * has its centre at half its height.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Template.h"
#include "Engine/Physics/PhysicsFixture.h"

using namespace Engine;
using EngineTest::Body;

namespace {

class PhysicsBody : public EngineTest::PhysicsTest {};

TEST_F(PhysicsBody, DynamicBoxFallsUnderGravityAndComesToRestOnAStaticBox) {
    GameObject* floor = Floor();
    GameObject* box = Box("Box", {0.f, 3.f, 0.f}, {1.f, 1.f, 1.f}, Body::Dynamic);
    // The first call to Log attaches the recorder, so both objects need it before they touch, or
    // the landing would go unrecorded.
    Log(floor);
    Log(box);

    world.Step();
    EXPECT_LT(Height(box), 3.f);
    EXPECT_LT(BodyOf(box).Velocity().y, 0.f);

    RunSeconds(4.0);
    EXPECT_NEAR(Height(box), 0.5f, 0.03f);
    EXPECT_NEAR(box->GetTransform().Position().x, 0.f, 1e-3f);
    EXPECT_NEAR(glm::length(BodyOf(box).Velocity()), 0.f, 0.05f);
    EXPECT_TRUE(BodyOf(box).IsSleeping());
    // One landing: one enter on each side, no exit while it rests.
    EXPECT_EQ(Log(box).Events, (Events{"collision+ Floor"}));
    EXPECT_EQ(Log(floor).Events, (Events{"collision+ Box"}));
    const Collision& landing = Log(box).Collisions.at(0);
    // The floor has a collider but no Rigidbody, so the collision names no body on the other side.
    EXPECT_EQ(landing.GetRigidbody(), nullptr);
    EXPECT_LT(landing.RelativeVelocity.y, 0.f);  // it was still moving down into the floor
    ASSERT_FALSE(landing.Contacts.empty());
    EXPECT_NEAR(landing.Contacts[0].Normal.y, 1.f, 1e-3f);  // from the floor toward the box
}

TEST_F(PhysicsBody, KinematicBodyFollowsItsTransformAndFallsOnceMadeDynamic) {
    Floor();
    GameObject* box = Box("Box", {0.f, 3.f, 0.f}, {1.f, 1.f, 1.f}, Body::Kinematic);
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(Height(box), 3.f);

    box->GetTransform().SetPosition({2.f, 4.f, 0.f});
    world.Step();
    // The transform drives a kinematic body, so after one step the position matches exactly, with
    // no fall mixed in.
    EXPECT_EQ(BodyOf(box).Position(), Vector3(2.f, 4.f, 0.f));

    BodyOf(box).SetIsKinematic(false);
    RunSeconds(0.3);
    EXPECT_LT(Height(box), 3.8f);
    EXPECT_LT(BodyOf(box).Velocity().y, -1.f);
    RunSeconds(3.0);
    EXPECT_NEAR(Height(box), 0.5f, 0.03f);

    BodyOf(box).SetIsKinematic(true);  // and back: it stays where it is
    box->GetTransform().SetPosition({2.f, 2.f, 0.f});
    RunSeconds(0.5);
    // Left in mid-air it keeps its height exactly: neither gravity nor speed from its earlier fall
    // may act on it.
    EXPECT_FLOAT_EQ(Height(box), 2.f);
}

struct ForceCase {
    const char* Name;
    ForceMode Mode;
    float LightDelta;  // velocity gained in one step by a body of mass 1 ...
    float HeavyDelta;  // ... and of mass 4, from (4, 0, 0)
};

class PhysicsForceModes : public EngineTest::PhysicsTest,
                          public ::testing::WithParamInterface<ForceCase> {};

TEST_P(PhysicsForceModes, MassCountsOnlyForForceAndImpulse) {
    const ForceCase& c = GetParam();
    GameObject* light = Sphere("Light", {-5.f, 5.f, 0.f}, 0.5f, Body::Dynamic);
    GameObject* heavy = Sphere("Heavy", {5.f, 5.f, 0.f}, 0.5f, Body::Dynamic);
    BodyOf(heavy).SetMass(4.f);
    for (GameObject* go : {light, heavy}) {
        // With gravity off, the velocity change comes from the applied force alone.
        BodyOf(go).SetUseGravity(false);
        BodyOf(go).AddForce({4.f, 0.f, 0.f}, c.Mode);
    }
    world.Step();
    EXPECT_NEAR(BodyOf(light).Velocity().x, c.LightDelta, 1e-4f);
    EXPECT_NEAR(BodyOf(heavy).Velocity().x, c.HeavyDelta, 1e-4f);
    world.Step();  // continuous modes last one step only; instant ones happened once
    // A force carried into the second step would give 0.16 here, and a repeated impulse 8.
    EXPECT_NEAR(BodyOf(light).Velocity().x, c.LightDelta, 1e-4f);
    EXPECT_NEAR(BodyOf(light).Velocity().y, 0.f, 1e-6f);
}

// Force and Acceleration act over one step: 4 * 0.02 = 0.08, which Force divides by the mass,
// giving 0.02 for mass 4. Impulse and VelocityChange act at once: 4, which Impulse divides by the
// mass, giving 1. The lambda uses Name as the test's suffix, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    , PhysicsForceModes,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, 0.08f, 0.02f},
                      ForceCase{"Acceleration", ForceMode::Acceleration, 0.08f, 0.08f},
                      ForceCase{"Impulse", ForceMode::Impulse, 4.f, 1.f},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, 4.f, 4.f}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PhysicsBody, DragSlowsABodyAndGravityCanBeSwitchedOff) {
    GameObject* slowed = Sphere("Slowed", {-5.f, 5.f, 0.f}, 0.5f, Body::Dynamic);
    GameObject* free = Sphere("Free", {5.f, 5.f, 0.f}, 0.5f, Body::Dynamic);
    for (GameObject* go : {slowed, free}) {
        BodyOf(go).SetUseGravity(false);
        BodyOf(go).SetVelocity({0.f, 0.f, 10.f});
    }
    BodyOf(slowed).SetDrag(2.f);
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(Height(free), 5.f);
    EXPECT_NEAR(BodyOf(free).Velocity().z, 10.f, 1e-4f);
    // 50 steps, each multiplying by 1 / (1 + 2 * 0.02).
    EXPECT_NEAR(BodyOf(slowed).Velocity().z, 10.f * std::pow(1.f / 1.04f, 50.f), 0.05f);

    BodyOf(free).SetUseGravity(true);
    world.Step();
    EXPECT_LT(BodyOf(free).Velocity().y, 0.f);
}

TEST_F(PhysicsBody, MovingADynamicBodysTransformTeleportsIt) {
    Floor();
    GameObject* box = Box("Box", {0.f, 0.5f, 0.f}, {1.f, 1.f, 1.f}, Body::Dynamic);
    RunSeconds(3.0);
    // The body has to be asleep first, so that the move is also shown to wake it; a body left
    // asleep would hang at y = 2.
    ASSERT_TRUE(BodyOf(box).IsSleeping());
    box->GetTransform().SetPosition({3.f, 2.f, 0.f});
    world.Step();
    EXPECT_NEAR(BodyOf(box).Position().x, 3.f, 1e-4f);
    EXPECT_LT(Height(box), 2.f);  // awake and falling from there
    RunSeconds(2.0);
    EXPECT_NEAR(Height(box), 0.5f, 0.03f);
}

TEST_F(PhysicsBody, ColliderShapeFollowsTheTransformsScale) {
    Floor();
    GameObject* box = Box("Box", {0.f, 0.5f, 0.f}, {1.f, 1.f, 1.f}, Body::Dynamic);
    RunSeconds(2.0);
    // The box is now 2 high with its centre still near 0.5, so its lower part is inside the floor
    // until the contact pushes it up to 1.
    box->GetTransform().SetLocalScale({2.f, 2.f, 2.f});
    RunSeconds(2.0);
    EXPECT_NEAR(Height(box), 1.f, 0.03f);  // pushed up by its grown half height

    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform().SetLocalScale({1.f, 3.f, 1.f});
    GameObject* pillar = GameObject::Create("Pillar", &parent->GetTransform());
    pillar->AddComponent<BoxCollider>();  // static, 3 high through its parent's scale
    GameObject* ball = Sphere("Ball", {0.f, 5.f, 5.f}, 0.25f, Body::Dynamic);
    // The parent moves after the pillar's collider exists, so a static collider has to follow its
    // parent too. The pillar then spans y = 0 to 3, and the ball of radius 0.25 rests on it at
    // 3.25.
    parent->GetTransform().SetPosition({0.f, 1.5f, 5.f});
    RunSeconds(2.0);
    EXPECT_NEAR(Height(ball), 3.25f, 0.03f);
}

TEST_F(PhysicsBody, BodiesLeaveTheSimulationWhenDisabledDeactivatedOrDestroyed) {
    Floor();
    GameObject* held = Box("Held", {-3.f, 3.f, 0.f}, {1.f, 1.f, 1.f}, Body::Dynamic);
    GameObject* hidden = Box("Hidden", {0.f, 3.f, 0.f}, {1.f, 1.f, 1.f}, Body::Dynamic);
    GameObject* doomed = Box("Doomed", {3.f, 3.f, 0.f}, {1.f, 1.f, 1.f}, Body::Dynamic);
    PhysicsWorld& physics = PhysicsWorld::Current();
    EXPECT_EQ(physics.BodyCount(), 3u);
    // One collider for each of the three boxes and one for the floor, which has no body.
    EXPECT_EQ(physics.ColliderCount(), 4u);

    BodyOf(held).SetEnabled(false);  // its collider stays, as a static one
    hidden->SetActive(false);
    Destroy(doomed);
    RunSeconds(1.0);
    EXPECT_EQ(physics.BodyCount(), 0u);
    // What remains is the floor's collider and that of held, whose body alone was disabled.
    EXPECT_EQ(physics.ColliderCount(), 2u);
    EXPECT_FLOAT_EQ(Height(held), 3.f);
    EXPECT_FALSE(BodyOf(held).IsInSimulation());
    EXPECT_EQ(ColliderOf(held).AttachedRigidbody(), nullptr);

    hidden->SetActive(true);  // back where it was, falling again
    // The body takes its collider back from the static ones, so held falls from the height at
    // which it was left.
    BodyOf(held).SetEnabled(true);
    RunSeconds(2.0);
    EXPECT_NEAR(Height(hidden), 0.5f, 0.03f);
    EXPECT_NEAR(Height(held), 0.5f, 0.03f);

    DestroyImmediate(held);
    DestroyImmediate(hidden);
    // Checked with no step in between: immediate destruction must take the bodies and colliders
    // out at once, leaving only the floor's collider.
    EXPECT_EQ(physics.BodyCount(), 0u);
    EXPECT_EQ(physics.ColliderCount(), 1u);
    world.Step();
}

TEST_F(PhysicsBody, BodyAndCollidersBuiltInATemplateJoinWhenTheBuildIsDone) {
    Floor();
    // The body is added before any collider, so its shape can be settled only once the whole
    // callback has run.
    Template crate{"Crate", [](GameObject& root) {
                       auto* body = root.AddComponent<Rigidbody>();
                       body->SetMass(2.f);
                       auto* compound = root.AddComponent<CompoundCollider>();
                       // The size is the full extent: a box 0.5 high rests with its centre at
                       // 0.25.
                       compound->AddBox({0.f, 0.f, 0.f}, {1.f, 0.5f, 1.f});
                       compound->AddSphere({0.f, 0.5f, 0.f}, 0.25f);
                       auto* sensor = root.AddComponent<SphereCollider>();
                       sensor->SetIsTrigger(true);
                       // If this sphere counted as solid, it would hold the crate's centre at y =
                       // 2 instead of 0.25.
                       sensor->SetRadius(2.f);
                   }};
    GameObject* crate1 = Instantiate(crate, {0.f, 2.f, 0.f}, IdentityRotation());
    RunSeconds(3.0);
    // The compound is the body's shape; the trigger rides along without holding it up.
    EXPECT_NEAR(Height(crate1), 0.25f, 0.03f);
    EXPECT_EQ(BodyOf(crate1).ShapeCollider(), crate1->GetComponent<CompoundCollider>());
    EXPECT_EQ(crate1->GetComponent<SphereCollider>()->AttachedRigidbody(), &BodyOf(crate1));
}

}  // namespace

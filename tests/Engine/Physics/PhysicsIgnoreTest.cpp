/*
 * Checks that a pair of colliders can be told to ignore each other and to collide again. Each test
 * builds bodies with the PhysicsTest helpers, sets the pair through Physics::IgnoreCollision and
 * steps the world, then judges by height or logged events whether the two still touch.
 */
#include <gtest/gtest.h>

#include "Engine/Physics/PhysicsFixture.h"

using namespace Engine;
using EngineTest::Body;

namespace {

class PhysicsIgnore : public EngineTest::PhysicsTest {};

TEST_F(PhysicsIgnore, IgnoredPairPassesThroughWhileOtherPairsStillCollide) {
    GameObject* floor = Floor();
    GameObject* sinker = Box("Sinker", {-2.f, 0.5f, 0.f}, {1.f, 1.f, 1.f}, Body::Dynamic);
    GameObject* stayer = Box("Stayer", {2.f, 0.5f, 0.f}, {1.f, 1.f, 1.f}, Body::Dynamic);
    Log(sinker);
    RunSeconds(3.0);
    ASSERT_TRUE(BodyOf(sinker).IsSleeping());  // ignoring must wake it
    ASSERT_EQ(Log(sinker).Events, (Events{"collision+ Floor"}));

    Physics::IgnoreCollision(ColliderOf(sinker), ColliderOf(floor));
    // Asked with the two colliders swapped: the pair has no order.
    EXPECT_TRUE(Physics::GetIgnoreCollision(ColliderOf(floor), ColliderOf(sinker)));
    RunSeconds(1.0);
    EXPECT_LT(Height(sinker), -2.f);
    EXPECT_NEAR(Height(stayer), 0.5f, 0.03f);
    // Ignoring ends the contact that was already there, so the log gets its exit.
    EXPECT_EQ(Log(sinker).Events, (Events{"collision+ Floor", "collision- Floor"}));
}

TEST_F(PhysicsIgnore, IgnoringResetsTheTriggerStateOfThePair) {
    GameObject* zone = Box("Zone", {0.f, 0.f, 0.f}, {2.f, 2.f, 2.f}, Body::None, true);
    GameObject* ball = Sphere("Ball", {0.f, 0.f, 0.f}, 0.25f, Body::Dynamic);
    // Without gravity the ball stays inside the zone, so each later event comes from the ignore
    // setting and not from movement.
    BodyOf(ball).SetUseGravity(false);
    Log(zone);
    world.Step();
    ASSERT_EQ(Log(zone).Events, (Events{"trigger+ Ball"}));

    Physics::IgnoreCollision(ColliderOf(zone), ColliderOf(ball));
    RunSeconds(0.2);
    EXPECT_EQ(Log(zone).Events, (Events{"trigger+ Ball", "trigger- Ball"}));
    Physics::IgnoreCollision(ColliderOf(zone), ColliderOf(ball), false);
    RunSeconds(0.2);
    EXPECT_EQ(Log(zone).Events, (Events{"trigger+ Ball", "trigger- Ball", "trigger+ Ball"}));
}

TEST_F(PhysicsIgnore, IgnoreSetBeforehandHoldsThroughAKinematicToDynamicSwitch) {
    GameObject* floor = Floor();
    GameObject* item = Box("Item", {0.f, 0.25f, 0.f}, {0.5f, 0.5f, 0.5f}, Body::Kinematic);
    Physics::IgnoreCollision(ColliderOf(item), ColliderOf(floor));
    RunSeconds(0.2);
    // The pair was ignored while the body was kinematic, and the switch must not lose that, or the
    // item would rest on the floor.
    BodyOf(item).SetIsKinematic(false);
    RunSeconds(1.0);
    EXPECT_LT(Height(item), -1.f);

    // Not ignoring any more: a new item would land; this one comes back up onto the floor only
    // if moved there, and then rests.
    Physics::IgnoreCollision(ColliderOf(item), ColliderOf(floor), false);
    // The item is below the floor by now, so it has to be lifted above it before it can land.
    item->GetTransform().SetPosition({0.f, 1.f, 0.f});
    RunSeconds(2.0);
    EXPECT_NEAR(Height(item), 0.25f, 0.03f);
}

TEST_F(PhysicsIgnore, DestroyingOneSideForgetsThePair) {
    GameObject* floor = Floor();
    GameObject* item = Box("Item", {0.f, 0.5f, 0.f}, {1.f, 1.f, 1.f}, Body::Dynamic);
    Physics::IgnoreCollision(ColliderOf(item), ColliderOf(floor));
    Collider& floorCollider = ColliderOf(floor);
    DestroyImmediate(item);
    GameObject* next = Box("Next", {0.f, 0.5f, 0.f}, {1.f, 1.f, 1.f}, Body::Dynamic);
    // A new collider may be given the memory of the destroyed one, so a pair left behind could
    // make it fall through the floor.
    EXPECT_FALSE(Physics::GetIgnoreCollision(floorCollider, ColliderOf(next)));
    RunSeconds(1.0);
    EXPECT_NEAR(Height(next), 0.5f, 0.03f);
}

}  // namespace

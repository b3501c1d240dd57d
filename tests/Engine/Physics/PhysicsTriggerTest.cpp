#include <gtest/gtest.h>

#include "Engine/Core/Template.h"
#include "Engine/Physics/PhysicsFixture.h"

using namespace Engine;
using EngineTest::Body;
using EngineTest::ContactLog;

namespace {

class PhysicsTrigger : public EngineTest::PhysicsTest {
protected:
    // A 2 x 2 x 2 trigger box at the origin, without a body.
    GameObject* Zone() { return Box("Zone", {0.f, 0.f, 0.f}, {2.f, 2.f, 2.f}, Body::None, true); }

    // A sphere of radius 0.25 drifting without gravity at the given velocity.
    GameObject* Drifter(const Vector3& position, const Vector3& velocity) {
        GameObject* ball = Sphere("Ball", position, 0.25f, Body::Dynamic);
        BodyOf(ball).SetUseGravity(false);
        BodyOf(ball).SetVelocity(velocity);
        return ball;
    }
};

// Records where the other collider was when it entered.
class EntryProbe : public Component {
public:
    std::vector<float> EntryX;

protected:
    void OnTriggerEnter(Collider& other) override {
        EntryX.push_back(other.GetTransform().Position().x);
    }
};

TEST_F(PhysicsTrigger, SpherePassingThroughEntersAndExitsExactlyOnceOnRealContact) {
    GameObject* zone = Zone();
    auto* probe = zone->AddComponent<EntryProbe>();
    ContactLog& muted = Log(zone);
    muted.SetEnabled(false);  // disabled components hear nothing
    GameObject* ball = Drifter({-3.f, 0.f, 0.f}, {5.f, 0.f, 0.f});
    ContactLog& ballLog = *ball->AddComponent<ContactLog>();

    RunSeconds(2.0);
    EXPECT_EQ(ballLog.Events, (Events{"trigger+ Zone", "trigger- Zone"}));
    EXPECT_TRUE(muted.Events.empty());
    EXPECT_GT(ball->GetTransform().Position().x, 3.f);  // it went through
    // Real contact starts when the sphere (radius 0.25, 0.1 per step) reaches the face at x = -1,
    // that is in the step starting from x = -1.2; it is reported after that step, at x = -1.1.
    // Bounding boxes with their margins would overlap a step or two earlier.
    ASSERT_EQ(probe->EntryX.size(), 1u);
    EXPECT_NEAR(probe->EntryX[0], -1.1f, 1e-3f);
}

TEST_F(PhysicsTrigger, BothSidesAreToldAndTriggersNeedABodyOnOneSide) {
    GameObject* zone = Zone();
    Log(zone);
    // Moved by its transform: a kinematic body enters, a plain collider does not.
    GameObject* carried = Box("Carried", {0.f, 0.f, -4.f}, {0.5f, 0.5f, 0.5f}, Body::Kinematic);
    GameObject* plain = Box("Plain", {0.f, 0.f, 4.f}, {0.5f, 0.5f, 0.5f}, Body::None);
    Log(carried);
    Log(plain);
    world.Step();
    carried->GetTransform().SetPosition({0.f, 0.f, 0.f});
    plain->GetTransform().SetPosition({0.f, 0.5f, 0.f});
    world.Step();
    EXPECT_EQ(Log(zone).Events, (Events{"trigger+ Carried"}));
    EXPECT_EQ(Log(carried).Events, (Events{"trigger+ Zone"}));
    EXPECT_TRUE(Log(plain).Events.empty());

    carried->GetTransform().SetPosition({0.f, 0.f, -4.f});
    world.Step();
    EXPECT_EQ(Log(zone).Events, (Events{"trigger+ Carried", "trigger- Carried"}));
}

enum class Removal { Deactivate, DisableCollider, Destroy };

class PhysicsTriggerRemoval : public PhysicsTrigger,
                              public ::testing::WithParamInterface<Removal> {};

TEST_P(PhysicsTriggerRemoval, ColliderRemovedInsideSendsNoExit) {
    GameObject* zone = Zone();
    Log(zone);
    GameObject* ball = Drifter({0.f, 0.f, 0.f}, {0.f, 0.f, 0.f});
    world.Step();
    ASSERT_EQ(Log(zone).Events, (Events{"trigger+ Ball"}));

    switch (GetParam()) {
        case Removal::Deactivate:
            ball->SetActive(false);
            break;
        case Removal::DisableCollider:
            ColliderOf(ball).SetEnabled(false);
            break;
        case Removal::Destroy:
            Destroy(ball);
            break;
    }
    RunSeconds(0.5);
    EXPECT_EQ(Log(zone).Events, (Events{"trigger+ Ball"}));
    if (GetParam() == Removal::Destroy)
        return;

    // Coming back inside counts as a new entry.
    if (GetParam() == Removal::Deactivate)
        ball->SetActive(true);
    else
        ColliderOf(ball).SetEnabled(true);
    world.Step();
    EXPECT_EQ(Log(zone).Events, (Events{"trigger+ Ball", "trigger+ Ball"}));
}

INSTANTIATE_TEST_SUITE_P(, PhysicsTriggerRemoval,
                         ::testing::Values(Removal::Deactivate, Removal::DisableCollider,
                                           Removal::Destroy),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Removal::Deactivate:
                                     return "Deactivate";
                                 case Removal::DisableCollider:
                                     return "DisableCollider";
                                 case Removal::Destroy:
                                     return "Destroy";
                             }
                             return "";
                         });

// Hides whatever enters, the way a collector swallows items.
class Swallower : public Component {
protected:
    void OnTriggerEnter(Collider& other) override { other.GetGameObject().SetActive(false); }
};

TEST_F(PhysicsTrigger, ColliderDeactivatedByAnEnterCallbackHearsNothingMore) {
    GameObject* zone = Zone();
    zone->AddComponent<Swallower>();
    Log(zone);
    GameObject* ball = Drifter({-3.f, 0.f, 0.f}, {5.f, 0.f, 0.f});
    Log(ball);
    RunSeconds(2.0);
    EXPECT_FALSE(ball->ActiveSelf());
    EXPECT_EQ(Log(zone).Events, (Events{"trigger+ Ball"}));
    EXPECT_TRUE(Log(ball).Events.empty());  // the zone (created first) was told first
}

TEST_F(PhysicsTrigger, KinematicBodyMadeDynamicInsideStaysInside) {
    // A resting item that the zone turns into a falling one must not re-enter or leave.
    class Release : public Component {
    protected:
        void OnTriggerEnter(Collider& other) override {
            if (Rigidbody* body = other.AttachedRigidbody())
                body->SetIsKinematic(false);
        }
    };
    GameObject* zone = Box("Zone", {0.f, 0.f, 0.f}, {4.f, 10.f, 4.f}, Body::None, true);
    zone->AddComponent<Release>();
    Log(zone);
    GameObject* item = Box("Item", {0.f, 4.f, 0.f}, {0.5f, 0.5f, 0.5f}, Body::Kinematic);
    RunSeconds(0.5);
    EXPECT_EQ(Log(zone).Events, (Events{"trigger+ Item"}));
    EXPECT_FALSE(BodyOf(item).IsKinematic());
    EXPECT_LT(Height(item), 4.f);
    RunSeconds(1.5);
    EXPECT_EQ(Log(zone).Events, (Events{"trigger+ Item", "trigger- Item"}));  // fell out below
}

}  // namespace

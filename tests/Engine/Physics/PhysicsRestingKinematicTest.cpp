// Kinematic bodies that are not moved fall asleep after a while; these tests hold that a resting
// one still behaves as an awake one would: moved, it pushes; touched, it holds and keeps awake;
// a trigger that joins or moves over it sees it.
#include <gtest/gtest.h>

#include "Engine/Physics/PhysicsFixture.h"

using namespace Engine;
using EngineTest::Body;

namespace {

class PhysicsRestingKinematic : public EngineTest::PhysicsTest {
protected:
    // Long past the time at rest after which bodies fall asleep.
    void Rest() { RunSeconds(4.0); }
};

TEST_F(PhysicsRestingKinematic, MovedAfterRestingItPushesASleepingDynamicBody) {
    Floor();
    GameObject* pusher = Box("Pusher", {-3.f, 0.5f, 0.f}, {1.f, 1.f, 1.f}, Body::Kinematic);
    GameObject* box = Box("Box", {0.f, 0.5f, 0.f}, {1.f, 1.f, 1.f}, Body::Dynamic);
    Rest();
    ASSERT_TRUE(BodyOf(box).IsSleeping());
    ASSERT_NEAR(box->GetTransform().Position().x, 0.f, 1e-3f);
    Log(box);

    // 2.8 units at 2.5 units per second: its right face ends 0.3 past where the box's left was.
    for (int i = 1; i <= 56; ++i) {
        pusher->GetTransform().SetPosition({-3.f + 0.05f * static_cast<float>(i), 0.5f, 0.f});
        world.Step();
    }
    EXPECT_GT(box->GetTransform().Position().x, 0.25f);
    EXPECT_EQ(Log(box).Events.at(0), "collision+ Pusher");
}

struct DropCase {
    const char* name;
    bool platformRestedFirst;
};

class PhysicsRestingKinematicDrop : public PhysicsRestingKinematic,
                                    public ::testing::WithParamInterface<DropCase> {};

TEST_P(PhysicsRestingKinematicDrop, ABoxDroppedOnItIsHeldAndKeptAwake) {
    GameObject* platform =
        Box("Platform", {0.f, 0.f, 0.f}, {4.f, 1.f, 4.f}, Body::Kinematic);  // top at 0.5
    if (GetParam().platformRestedFirst)
        Rest();
    GameObject* box = Box("Box", {0.f, 3.f, 0.f}, {1.f, 1.f, 1.f}, Body::Dynamic);
    Log(box);
    RunSeconds(8.0);  // long enough for the box to fall asleep if nothing kept it awake
    EXPECT_NEAR(Height(box), 1.f, 0.03f);
    EXPECT_FALSE(BodyOf(box).IsSleeping());
    EXPECT_EQ(Log(box).Events, (Events{"collision+ Platform"}));
    EXPECT_FLOAT_EQ(Height(platform), 0.f);
}

INSTANTIATE_TEST_SUITE_P(Cases, PhysicsRestingKinematicDrop,
                         ::testing::Values(DropCase{"OnAFreshPlatform", false},
                                           DropCase{"OnAPlatformAtRestForLong", true}),
                         [](const auto& info) { return std::string(info.param.name); });

enum class Arrival { Created, Activated, Moved };

struct TriggerCase {
    const char* name;
    Arrival arrival;
};

class PhysicsRestingKinematicTrigger : public PhysicsRestingKinematic,
                                       public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(PhysicsRestingKinematicTrigger, ATriggerArrivingOverItSeesIt) {
    GameObject* prop = Box("Prop", {0.f, 0.5f, 0.f}, {1.f, 1.f, 1.f}, Body::Kinematic);
    const Vector3 over(0.f, 0.5f, 0.f);
    const Vector3 away(10.f, 0.5f, 0.f);
    GameObject* trigger = nullptr;
    if (GetParam().arrival != Arrival::Created) {
        trigger = Box("Trigger", GetParam().arrival == Arrival::Moved ? away : over,
                      {3.f, 3.f, 3.f}, Body::None, true);
        if (GetParam().arrival == Arrival::Activated)
            trigger->SetActive(false);
    }
    Rest();
    Log(prop);

    switch (GetParam().arrival) {
        case Arrival::Created:
            trigger = Box("Trigger", over, {3.f, 3.f, 3.f}, Body::None, true);
            break;
        case Arrival::Activated:
            trigger->SetActive(true);
            break;
        case Arrival::Moved:
            trigger->GetTransform().SetPosition(over);
            break;
    }
    Log(trigger);
    RunSeconds(0.1);
    EXPECT_EQ(Log(trigger).Events, (Events{"trigger+ Prop"}));
    EXPECT_EQ(Log(prop).Events, (Events{"trigger+ Trigger"}));

    RunSeconds(3.0);  // both at rest again: nothing changes
    EXPECT_EQ(Log(trigger).Events, (Events{"trigger+ Prop"}));
    prop->GetTransform().SetPosition(away + Vector3(10.f, 0.f, 0.f));
    RunSeconds(0.1);
    EXPECT_EQ(Log(trigger).Events, (Events{"trigger+ Prop", "trigger- Prop"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, PhysicsRestingKinematicTrigger,
                         ::testing::Values(TriggerCase{"Created", Arrival::Created},
                                           TriggerCase{"Activated", Arrival::Activated},
                                           TriggerCase{"Moved", Arrival::Moved}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

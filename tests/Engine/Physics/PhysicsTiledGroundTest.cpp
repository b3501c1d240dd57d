#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Engine/Physics/MeshCollider.h"
#include "Engine/Physics/PhysicsFixture.h"
#include "Engine/Shapes2D/PolygonCollider2D.h"
#include "Engine/Shapes2D/TiledGroundCollider.h"

using namespace Engine;
using EngineTest::Body;

namespace {

std::vector<Vector2> Circle(float radius, Vector2 center, int points = 32) {  // clockwise
    std::vector<Vector2> circle;
    for (int i = 0; i < points; ++i) {
        const float a = -2.f * glm::pi<float>() * static_cast<float>(i) / points;
        circle.push_back(center + radius * Vector2(std::cos(a), std::sin(a)));
    }
    return circle;
}

// A 20 x 20 ground in 4 x 4 tiles with a hole that moves in a straight line, rebuilt in every
// fixed step in which it moved, as the hole gameplay does.
class MovingHole : public Component {
public:
    PolygonCollider2D* Shape = nullptr;
    TiledGroundCollider* Ground = nullptr;
    Vector2 Hole{0.f};
    Vector2 Velocity{0.f};

    void Rebuild() {
        Shape->SetPath(1, Circle(0.75f, Hole));
        Ground->Rebuild(*Shape);
    }

protected:
    void FixedUpdate() override {
        if (Velocity == Vector2(0.f))
            return;
        Hole += Velocity * 0.02f;
        Rebuild();
    }
};

class PhysicsTiledGround : public EngineTest::PhysicsTest {
protected:
    PhysicsTiledGround() {
        GameObject* ground = GameObject::Create("Ground");
        auto* shape = ground->AddComponent<PolygonCollider2D>();
        shape->SetPath(0, {{-10.f, -10.f}, {10.f, -10.f}, {10.f, 10.f}, {-10.f, 10.f}});
        hole = ground->AddComponent<MovingHole>();
        hole->Shape = shape;
        hole->Ground = ground->AddComponent<TiledGroundCollider>();
        hole->Hole = {-8.f, -8.f};
        hole->Rebuild();
    }
    MovingHole* hole = nullptr;
};

TEST_F(PhysicsTiledGround, HoleMovingElsewhereLeavesRestingBoxesAsleepAndInContact) {
    GameObject* far = Box("Far", {4.f, 0.2f, 4.f}, {0.4f, 0.4f, 0.4f}, Body::Dynamic);
    GameObject* ahead = Box("Ahead", {-2.f, 0.2f, -8.f}, {0.4f, 0.4f, 0.4f}, Body::Dynamic);
    Log(far);
    Log(ahead);
    RunSeconds(3.0);
    ASSERT_TRUE(BodyOf(far).IsSleeping());
    ASSERT_TRUE(BodyOf(ahead).IsSleeping());

    hole->Velocity = {2.f, 0.f};  // along z = -8, under "Ahead" after 3 s
    RunSeconds(2.0);
    EXPECT_LE(hole->Ground->LastRebuiltTiles(), 2u);
    EXPECT_TRUE(BodyOf(far).IsSleeping());
    EXPECT_NEAR(Height(ahead), 0.2f, 0.03f);  // the hole has not reached it yet
    RunSeconds(2.0);
    EXPECT_LT(Height(ahead), -1.f);
    EXPECT_TRUE(BodyOf(far).IsSleeping());
    EXPECT_NEAR(Height(far), 0.2f, 0.03f);
    // One contact all along: no exit, no second enter from the tiles being rebuilt.
    EXPECT_EQ(Log(far).Events, (Events{"collision+ GroundTiles"}));
}

TEST_F(PhysicsTiledGround, IgnoringAppliesToEveryTileAndToTilesMadeLater) {
    GameObject* box = Box("Box", {3.f, 1.f, 3.f}, {0.4f, 0.4f, 0.4f}, Body::Dynamic);
    hole->Ground->IgnoreCollision(ColliderOf(box), true);
    // A larger outline makes more tiles; the box must pass through those too.
    hole->Shape->SetPath(0, {{-10.f, -10.f}, {20.f, -10.f}, {20.f, 10.f}, {-10.f, 10.f}});
    const std::size_t before = hole->Ground->TileColliders().size();
    hole->Rebuild();
    ASSERT_GT(hole->Ground->TileColliders().size(), before);
    for (MeshCollider* tile : hole->Ground->TileColliders())
        EXPECT_TRUE(Physics::GetIgnoreCollision(ColliderOf(box), *tile));
    RunSeconds(1.0);
    EXPECT_LT(Height(box), -1.f);

    GameObject* second = Box("Second", {15.f, 0.5f, 3.f}, {0.4f, 0.4f, 0.4f}, Body::Dynamic);
    hole->Ground->IgnoreCollision(ColliderOf(second), true);
    hole->Ground->IgnoreCollision(ColliderOf(second), false);  // and back: it stands again
    RunSeconds(1.0);
    EXPECT_NEAR(Height(second), 0.2f, 0.03f);
}

}  // namespace

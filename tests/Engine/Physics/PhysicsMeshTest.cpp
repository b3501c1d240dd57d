#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "Engine/Physics/MeshCollider.h"
#include "Engine/Physics/PhysicsFixture.h"
#include "Engine/Shapes2D/PolygonCollider2D.h"
#include "Engine/Shapes2D/Tessellator.h"

using namespace Engine;
using EngineTest::Body;

namespace {

std::vector<Vector2> Square(float half, Vector2 center = {0.f, 0.f}) {  // counter-clockwise
    return {center + Vector2(-half, -half), center + Vector2(half, -half),
            center + Vector2(half, half), center + Vector2(-half, half)};
}

std::vector<Vector2> Circle(float radius, Vector2 center, int points = 32) {  // clockwise
    std::vector<Vector2> circle;
    for (int i = 0; i < points; ++i) {
        const float a = -2.f * glm::pi<float>() * static_cast<float>(i) / points;
        circle.push_back(center + radius * Vector2(std::cos(a), std::sin(a)));
    }
    return circle;
}

// The ground as the game builds it: a 20 x 20 outline with a hole cut out.
std::shared_ptr<const Mesh> Ground(std::optional<Vector2> hole, float radius = 1.f,
                                   int holePoints = 32) {
    std::vector<std::vector<Vector2>> paths{Square(10.f)};
    if (hole)
        paths.push_back(Circle(radius, *hole, holePoints));
    return std::make_shared<const Mesh>(TessellatePositive(paths));
}

class PhysicsMesh : public EngineTest::PhysicsTest {
protected:
    GameObject* MeshGround(std::shared_ptr<const Mesh> mesh) {
        GameObject* ground = GameObject::Create("Ground");
        ground->AddComponent<MeshCollider>()->SetSharedMesh(std::move(mesh));
        return ground;
    }
    static MeshCollider& MeshOf(GameObject* go) { return *go->GetComponent<MeshCollider>(); }
};

struct Replacement {
    const char* Name;
    std::optional<Vector2> Hole;  // nullopt: the same flat ground again
    bool Empty;
    bool Falls;
};

class PhysicsMeshReplacement : public PhysicsMesh,
                               public ::testing::WithParamInterface<Replacement> {};

TEST_P(PhysicsMeshReplacement, BodyAsleepOnTheMeshFallsOnlyWhereTheNewMeshHasNoFloor) {
    const Replacement& r = GetParam();
    GameObject* ground = MeshGround(Ground(std::nullopt));
    GameObject* box = Box("Box", {3.f, 0.25f, 3.f}, {0.5f, 0.5f, 0.5f}, Body::Dynamic);
    GameObject* far = Box("Far", {-6.f, 0.25f, -6.f}, {0.5f, 0.5f, 0.5f}, Body::Dynamic);
    Log(box);
    RunSeconds(3.0);
    ASSERT_NEAR(Height(box), 0.25f, 0.03f);
    ASSERT_TRUE(BodyOf(box).IsSleeping());

    std::weak_ptr<const Mesh> previous = MeshOf(ground).SharedMesh();
    MeshOf(ground).SetSharedMesh(r.Empty ? std::make_shared<const Mesh>() : Ground(r.Hole));
    EXPECT_TRUE(previous.expired());  // the collider let go of the old mesh
    RunSeconds(1.0);
    if (r.Falls) {
        EXPECT_LT(Height(box), -1.f);
        EXPECT_EQ(Log(box).Events, (Events{"collision+ Ground", "collision- Ground"}));
    } else {
        EXPECT_NEAR(Height(box), 0.25f, 0.03f);
        EXPECT_EQ(Log(box).Events, (Events{"collision+ Ground"}));  // no exit, no second enter
    }
    EXPECT_EQ(Height(far) < -1.f, r.Empty);
}

INSTANTIATE_TEST_SUITE_P(
    , PhysicsMeshReplacement,
    ::testing::Values(Replacement{"SameGround", std::nullopt, false, false},
                      Replacement{"HoleUnderTheBox", Vector2(3.f, 3.f), false, true},
                      Replacement{"HoleElsewhere", Vector2(0.f, 0.f), false, false},
                      Replacement{"EmptyMesh", std::nullopt, true, true}),
    [](const auto& info) { return std::string(info.param.Name); });

struct MeshSize {
    const char* Name;
    int HolePoints;  // 32 make a mesh of a few dozen triangles, 400 one of several hundred
    float Scale;
};

class PhysicsMeshSizes : public PhysicsMesh, public ::testing::WithParamInterface<MeshSize> {};

// A small mesh is tested triangle by triangle, a large one through Bullet's tree: either way, and
// at any scale of its object, a box rests on the floor and one over the hole falls through.
TEST_P(PhysicsMeshSizes, BoxesRestOnTheFloorAndFallThroughTheHole) {
    const MeshSize& m = GetParam();
    GameObject* ground = MeshGround(Ground(Vector2(0.f, 0.f), 1.f, m.HolePoints));
    ground->GetTransform().SetLocalScale(Vector3(m.Scale));
    GameObject* over = Box("Over", {0.f, 1.f, 0.f}, {0.4f, 0.4f, 0.4f}, Body::Dynamic);
    GameObject* beside = Box("Beside", {5.f, 1.f, 0.f}, {0.4f, 0.4f, 0.4f}, Body::Dynamic);
    GameObject* far = Box("Far", {9.f * m.Scale, 1.f, 0.f}, {0.4f, 0.4f, 0.4f}, Body::Dynamic);
    RunSeconds(1.5);
    EXPECT_LT(Height(over), -2.f);
    EXPECT_NEAR(Height(beside), 0.2f, 0.03f);
    EXPECT_NEAR(Height(far), 0.2f, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(, PhysicsMeshSizes,
                         ::testing::Values(MeshSize{"Small", 32, 1.f},
                                           MeshSize{"SmallScaled", 32, 1.5f},
                                           MeshSize{"Large", 400, 1.f},
                                           MeshSize{"LargeScaled", 400, 1.5f}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The hole gameplay in small: a 2D ground outline whose second path is a hole that can move; the
// ground's mesh collider is rebuilt from it in every fixed step in which the hole moved.
class HoleGround : public Component {
public:
    PolygonCollider2D* Shape = nullptr;
    MeshCollider* Collider = nullptr;
    Vector2 Hole{0.f};
    Vector2 Velocity{0.f};  // units per second
    int Rebuilds = 0;

    void Rebuild() {
        Shape->SetPath(1, Circle(0.75f, Hole));
        Collider->SetMesh(Shape->CreateMesh(true, true));
        ++Rebuilds;
    }

protected:
    void FixedUpdate() override {
        if (Velocity == Vector2(0.f))
            return;
        Hole += Velocity * 0.02f;
        Rebuild();
    }
};

class PhysicsHole : public PhysicsMesh {
protected:
    PhysicsHole() {
        GameObject* ground = GameObject::Create("Ground");
        auto* shape = ground->AddComponent<PolygonCollider2D>();
        shape->SetPath(0, Square(10.f));
        hole = ground->AddComponent<HoleGround>();
        hole->Shape = shape;
        hole->Collider = ground->AddComponent<MeshCollider>();
        hole->Rebuild();
    }
    HoleGround* hole = nullptr;
};

TEST_F(PhysicsHole, BoxOverTheHoleFallsThroughAndOneElsewhereStays) {
    GameObject* over = Box("Over", {0.f, 1.f, 0.f}, {0.4f, 0.4f, 0.4f}, Body::Dynamic);
    GameObject* beside = Box("Beside", {2.f, 1.f, 0.f}, {0.4f, 0.4f, 0.4f}, Body::Dynamic);
    RunSeconds(1.5);
    EXPECT_LT(Height(over), -2.f);
    EXPECT_NEAR(Height(beside), 0.2f, 0.03f);
}

TEST_F(PhysicsHole, HoleMovedUnderARestingBoxLetsItDrop) {
    GameObject* box = Box("Box", {4.f, 0.2f, 0.f}, {0.4f, 0.4f, 0.4f}, Body::Dynamic);
    RunSeconds(3.0);
    ASSERT_TRUE(BodyOf(box).IsSleeping());
    const float restingHeight = Height(box);

    hole->Velocity = {1.f, 0.f};  // its centre passes under the box after 4 s
    RunSeconds(2.0);
    EXPECT_NEAR(Height(box), restingHeight, 0.03f);  // the hole has not reached it yet
    EXPECT_GE(hole->Rebuilds, 95);
    RunSeconds(3.0);
    EXPECT_LT(Height(box), -1.f);
}

}  // namespace

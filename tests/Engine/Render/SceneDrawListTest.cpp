#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "Engine/Animation/Animator.h"
#include "Engine/Camera/Camera.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Physics/PrimitiveColliders.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Render/AnimatorMotion.h"
#include "Engine/Render/FrustumCulling.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/SceneDrawList.h"
#include "Engine/Render/TrailRenderer.h"
#include "Engine/WorldFixture.h"

using namespace Engine;

namespace {

const Vector2 kScreen{540.f, 960.f};

class SceneDrawListTest : public EngineTest::WorldTest {
protected:
    SceneDrawListTest() {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag(Camera::MainCameraTag);
        cam->GetTransform().SetPosition({0.f, 10.f, -10.f});
        cam->GetTransform().SetEulerAngles({45.f, 0.f, 0.f});
        camera = cam->AddComponent<Camera>();
    }

    // A prop of two parts (a box and a capsule) at x, z.
    MeshRenderer* Prop(float x, float z) {
        GameObject* o = GameObject::Create("Prop");
        o->GetTransform().SetPosition({x, 0.f, z});
        auto* r = o->AddComponent<MeshRenderer>();
        r->Parts = {{RenderShape::Box,
                     {1.f, 1.f, 1.f},
                     {0.f, 0.5f, 0.f},
                     IdentityRotation(),
                     Color::White()},
                    {RenderShape::Capsule,
                     {0.2f, 1.f, 0.2f},
                     {0.f, 1.f, 0.f},
                     IdentityRotation(),
                     Color::Black()}};
        return r;
    }

    const MeshBatch* Batch(const SceneDrawList& list, RenderShape shape) {
        for (const MeshBatch& b : list.Batches)
            if (!b.CustomMesh && b.Shape == shape)
                return &b;
        return nullptr;
    }

    Camera* camera = nullptr;
};

// The batches (and so the draw calls) depend on the shapes in use, not on how many props use them.
TEST_F(SceneDrawListTest, BatchesDoNotGrowWithThePropCount) {
    for (int count : {1, 10, 200}) {
        std::vector<GameObject*> made;
        for (int i = 0; i < count; ++i)
            made.push_back(
                &Prop(static_cast<float>(i % 5) * 0.6f - 1.2f, static_cast<float>(i / 5) * 0.25f)
                     ->GetGameObject());
        const SceneDrawList list = CollectScene(kScreen);
        EXPECT_EQ(list.Batches.size(), 3u) << count << " props";  // box, cylinder, sphere
        ASSERT_NE(Batch(list, RenderShape::Box), nullptr);
        ASSERT_NE(Batch(list, RenderShape::Cylinder), nullptr);
        ASSERT_NE(Batch(list, RenderShape::Sphere), nullptr);
        EXPECT_EQ(Batch(list, RenderShape::Box)->Instances.size(), static_cast<std::size_t>(count));
        // A capsule is a wall and two end spheres.
        EXPECT_EQ(Batch(list, RenderShape::Cylinder)->Instances.size(),
                  static_cast<std::size_t>(count));
        EXPECT_EQ(Batch(list, RenderShape::Sphere)->Instances.size(),
                  static_cast<std::size_t>(2 * count));
        for (GameObject* o : made)
            world.DestroyImmediate(*o);
    }
}

// A mask and what is clipped to it never share a batch with ordinary renderers of the same shape
// or mesh, and the masks come first, the clipped batches last (the order the window draws them).
TEST_F(SceneDrawListTest, MasksComeFirstAndClippedRenderersLastInBatchesOfTheirOwn) {
    Mesh m;
    m.Vertices = {{-3.f, 0.f, -3.f}, {3.f, 0.f, -3.f}, {0.f, 0.f, 3.f}};
    m.Triangles = {0, 1, 2};
    const auto ground = std::make_shared<const Mesh>(m);
    auto meshRenderer = [&](const char* name, MaskRole role) {
        auto* r = GameObject::Create(name)->AddComponent<MeshRenderer>();
        r->SharedMesh = ground;
        r->Masking = role;
    };
    meshRenderer("Mask", MaskRole::Mask);
    meshRenderer("Floor", MaskRole::None);
    Prop(0.f, 0.f);
    Prop(1.f, 0.f)->Masking = MaskRole::ClippedToMask;

    const SceneDrawList list = CollectScene(kScreen);
    std::vector<MaskRole> order;
    for (const MeshBatch& b : list.Batches) {
        order.push_back(b.Masking);
        EXPECT_EQ(b.Instances.size(), b.Shape == RenderShape::Sphere && !b.CustomMesh ? 2u : 1u);
    }
    // The mesh as mask and as floor; box, cylinder and sphere once plain and once clipped.
    const std::vector<MaskRole> expected{
        MaskRole::Mask, MaskRole::None,          MaskRole::None,          MaskRole::None,
        MaskRole::None, MaskRole::ClippedToMask, MaskRole::ClippedToMask, MaskRole::ClippedToMask};
    EXPECT_EQ(order, expected);
}

TEST_F(SceneDrawListTest, HiddenInactiveAndOffScreenRenderersAreLeftOut) {
    MeshRenderer* hidden = Prop(0.f, 0.f);
    hidden->Visible = false;
    Prop(1.f, 0.f)->GetGameObject().SetActive(false);
    Prop(0.f, -40.f);  // behind the camera
    Prop(0.f, 2.f);
    const SceneDrawList list = CollectScene(kScreen);
    ASSERT_NE(Batch(list, RenderShape::Box), nullptr);
    EXPECT_EQ(Batch(list, RenderShape::Box)->Instances.size(), 1u);
}

TEST_F(SceneDrawListTest, PartsArePlacedByTheObjectAndTheirOffsetAndSize) {
    MeshRenderer* r = Prop(2.f, 3.f);
    r->GetTransform().SetLocalScale(Vector3(2.f));
    const SceneDrawList list = CollectScene(kScreen);
    const glm::mat4 box = Batch(list, RenderShape::Box)->Instances.at(0).Model;
    // The box's centre: object at (2, 0, 3), offset (0, 0.5, 0) scaled by 2.
    EXPECT_NEAR(box[3].x, 2.f, 1e-5f);
    EXPECT_NEAR(box[3].y, 1.f, 1e-5f);
    EXPECT_NEAR(box[3].z, 3.f, 1e-5f);
    EXPECT_NEAR(glm::length(glm::vec3(box[0])), 2.f, 1e-5f);
    // The capsule's spheres sit at the ends of its wall: height 1 - diameter 0.2 = 0.8 apart.
    const auto& spheres = Batch(list, RenderShape::Sphere)->Instances;
    ASSERT_EQ(spheres.size(), 2u);
    EXPECT_NEAR(std::abs(spheres[1].Model[3].y - spheres[0].Model[3].y), 2.f * 0.8f, 1e-4f);
}

TEST_F(SceneDrawListTest, AMeshFollowsItsColliderWhenTheColliderMeshIsReplaced) {
    GameObject* ground = GameObject::Create("Ground");
    auto* collider = ground->AddComponent<MeshCollider>();
    auto* renderer = ground->AddComponent<MeshRenderer>();
    renderer->FollowMeshCollider = true;
    renderer->Colour = {0.2f, 0.6f, 0.2f, 1.f};
    auto mesh = [](float size) {
        Mesh m;
        m.Vertices = {{-size, 0.f, -size}, {size, 0.f, -size}, {0.f, 0.f, size}};
        m.Triangles = {0, 1, 2};
        return std::make_shared<const Mesh>(m);
    };
    auto first = mesh(1.f), second = mesh(2.f);
    collider->SetSharedMesh(first);
    auto find = [](const SceneDrawList& list) -> const MeshBatch* {
        for (const MeshBatch& b : list.Batches)
            if (b.CustomMesh)
                return &b;
        return nullptr;
    };
    SceneDrawList list = CollectScene(kScreen);
    ASSERT_NE(find(list), nullptr);
    EXPECT_EQ(find(list)->CustomMesh, first);
    EXPECT_EQ(find(list)->Instances.at(0).Colour, renderer->Colour);
    collider->SetSharedMesh(second);
    list = CollectScene(kScreen);
    EXPECT_EQ(find(list)->CustomMesh, second);
    collider->SetSharedMesh(std::make_shared<const Mesh>());  // empty: nothing to draw
    EXPECT_EQ(find(CollectScene(kScreen)), nullptr);
}

// A body without a look of its own is drawn from its colliders; one with a look is not.
TEST_F(SceneDrawListTest, BodiesWithoutARendererAreDrawnFromTheirColliders) {
    GameObject* boss = GameObject::Create("Boss");
    boss->AddComponent<BoxCollider>()->SetSize({2.f, 3.f, 1.f});
    boss->AddComponent<SphereCollider>()->SetIsTrigger(true);  // triggers are not drawn
    boss->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* prop = GameObject::Create("Prop");
    prop->AddComponent<BoxCollider>();
    prop->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject::Create("Look", &prop->GetTransform())->AddComponent<MeshRenderer>()->Parts = {
        {RenderShape::Sphere, Vector3(1.f), Vector3(0.f), IdentityRotation(), Color::White()}};
    GameObject::Create("Floor")->AddComponent<BoxCollider>();  // static: scenery, not drawn

    const SceneDrawList list = CollectScene(kScreen);
    ASSERT_NE(Batch(list, RenderShape::Box), nullptr);
    ASSERT_EQ(Batch(list, RenderShape::Box)->Instances.size(), 1u);
    EXPECT_NEAR(glm::length(glm::vec3(Batch(list, RenderShape::Box)->Instances[0].Model[1])), 3.f,
                1e-5f);
    EXPECT_EQ(Batch(list, RenderShape::Sphere)->Instances.size(), 1u);  // the prop's look only
}

TEST_F(SceneDrawListTest, TheCameraGivesTheMatricesAndBackground) {
    camera->SetBackgroundColor({0.1f, 0.2f, 0.3f, 1.f});
    camera->SetFieldOfView(75.f);
    const SceneDrawList list = CollectScene(kScreen);
    ASSERT_TRUE(list.HasCamera);
    EXPECT_EQ(list.Background, camera->BackgroundColor());
    EXPECT_EQ(list.Projection, camera->ProjectionMatrix(kScreen.x / kScreen.y));
    EXPECT_EQ(list.View, camera->ViewMatrix());
}

TEST(FrustumCullingTest, SpheresOutsideAnyPlaneAreInvisible) {
    const glm::mat4 vp = glm::perspectiveLH_NO(glm::radians(60.f), 0.5625f, 0.3f, 100.f);
    const auto planes = FrustumPlanes(vp);
    struct Case {
        Vector3 Centre;
        float Radius;
        bool Visible;
    };
    const Case cases[] = {
        {{0.f, 0.f, 10.f}, 0.5f, true},    // straight ahead
        {{0.f, 0.f, -5.f}, 0.5f, false},   // behind
        {{0.f, 0.f, 200.f}, 1.f, false},   // past the far plane
        {{30.f, 0.f, 10.f}, 0.5f, false},  // far to the right
        {{4.f, 0.f, 10.f}, 1.5f, true},    // just off the right edge but reaching in
        {{0.f, 0.f, 0.1f}, 0.5f, true},    // straddles the near plane
    };
    for (const Case& c : cases)
        EXPECT_EQ(SphereVisible(planes, c.Centre, c.Radius), c.Visible)
            << c.Centre.x << ", " << c.Centre.y << ", " << c.Centre.z;
}

TEST(AnimatorMotionTest, StatesMoveTheModelAsTheirNamesSay) {
    auto height = [](const glm::mat4& m) { return m[3].y; };
    EXPECT_EQ(StateMotion("Idle", 3.f, 0.5f), glm::mat4(1.f));
    // Landing: from high above down to the ground.
    EXPECT_GT(height(StateMotion("Land", 0.f, 0.f)), 3.f);
    EXPECT_NEAR(height(StateMotion("Land", 2.f, 1.f)), 0.f, 1e-5f);
    // Death: tipped over by a quarter turn at its end.
    const glm::mat4 dead = StateMotion("Death", 1.f, 1.f);
    EXPECT_NEAR(std::abs(dead[1].z), 1.f, 1e-4f);  // the up axis lies along z
    // Walking bobs: not the same at two moments of a step.
    EXPECT_NE(height(StateMotion("Walk", 0.1f, 0.1f)), height(StateMotion("Walk", 0.3f, 0.3f)));
    // Attack lunges and comes back.
    EXPECT_NE(StateMotion("Attack", 0.5f, 0.5f), glm::mat4(1.f));
    EXPECT_NEAR(glm::length(glm::vec3(StateMotion("Attack", 1.f, 1.f)[3])), 0.f, 1e-5f);
}

TEST_F(SceneDrawListTest, AnAnimatorsStateMovesTheRenderersBelowIt) {
    GameObject* boss = GameObject::Create("Boss");
    boss->GetTransform().SetPosition({0.f, 0.f, 5.f});
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Idle").AddState("Land", 1.f, false);
    controller->AddAnyStateTransition("Land", "Land");
    auto* animator = boss->AddComponent<Animator>();
    animator->SetController(controller);
    GameObject::Create("Body", &boss->GetTransform())->AddComponent<MeshRenderer>()->Parts = {
        {RenderShape::Box, Vector3(1.f), Vector3(0.f), IdentityRotation(), Color::White()}};
    const float idleY = Batch(CollectScene(kScreen), RenderShape::Box)->Instances[0].Model[3].y;
    animator->SetTrigger("Land");
    world.Step();
    const float landingY = Batch(CollectScene(kScreen), RenderShape::Box)->Instances[0].Model[3].y;
    EXPECT_NEAR(idleY, 0.f, 1e-5f);
    EXPECT_GT(landingY, 1.f);
}

TEST_F(SceneDrawListTest, TrailsKeepThePointsOfTheirLifetime) {
    GameObject* shot = GameObject::Create("Shot");
    auto* trail = shot->AddComponent<TrailRenderer>();
    trail->Lifetime = 0.1f;
    trail->Record({0.f, 0.f, 0.f}, 0.0);
    trail->Record({0.f, 0.f, 0.01f}, 0.01);  // closer than the minimum distance: skipped
    trail->Record({0.f, 0.f, 1.f}, 0.05);
    trail->Record({0.f, 0.f, 2.f}, 0.12);
    const auto points = trail->Points(0.12);
    ASSERT_EQ(points.size(), 2u);  // the first has expired
    EXPECT_EQ(points[0].Position.z, 1.f);
    EXPECT_EQ(points[1].Position.z, 2.f);
}

}  // namespace

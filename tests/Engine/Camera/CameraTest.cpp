/*
 * Checks how a camera maps world points to the screen and back, what rays and depth range it
 * yields, and which camera counts as the main one. The tests share one tilted camera and a
 * portrait screen size that is passed into each conversion. A screen point carries x and y in
 * pixels, y growing upwards, and in z the distance along the camera's forward direction.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "Engine/Camera/Camera.h"
#include "Engine/Device/Device.h"
#include "Engine/WorldFixture.h"

using namespace Engine;

namespace {

class CameraTest : public EngineTest::WorldTest {
protected:
    CameraTest() {
        camera = GameObject::Create("camera")->AddComponent<Camera>();
        // Off the origin and turned about two axes, so world and view axes differ and a mixed-up
        // axis would show.
        camera->GetTransform().SetPosition({0.f, 10.f, -6.f});
        camera->GetTransform().SetEulerAngles({60.f, 15.f, 0.f});  // looking down at the ground
    }
    static void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
    }

    const Vector2 screen{1080.f, 1920.f};
    Camera* camera = nullptr;
};

TEST_F(CameraTest, WorldToScreenAndBackIsTheSamePoint) {
    const Vector3 points[] = {{0, 0, 0}, {3, 0, 5}, {-4, 1, 2}, {1, -2, 10}};
    for (const Vector3& p : points) {
        const Vector3 s = camera->WorldToScreenPoint(p, screen);
        EXPECT_GT(s.z, 0.f) << "in front";
        // The depth in s.z is what lets the screen point lead back to a single world point.
        ExpectNear(camera->ScreenToWorldPoint(s, screen), p);
        const Ray ray = camera->ScreenPointToRay(Vector2(s), screen);
        // The offset projected on the unit direction gives the distance along the ray at which it
        // comes closest to p. Only if the ray meets p does GetPoint return p itself.
        const float along = glm::dot(p - ray.Origin, ray.Direction);
        ExpectNear(ray.GetPoint(along), p);  // the ray passes through the point
        EXPECT_NEAR(glm::length(ray.Direction), 1.f, 1e-5f);
    }
}

TEST_F(CameraTest, ScreenCentreLooksForwardAndEdgesAreHalfTheFieldOfViewAway) {
    camera->SetFieldOfView(40.f);
    const Transform& t = camera->GetTransform();
    // Rays begin on the near plane, not at the camera, so the central one starts NearClipPlane()
    // ahead of it.
    const Ray centre = camera->ScreenPointToRay(screen * 0.5f, screen);
    ExpectNear(centre.Direction, t.Forward(), 1e-5f);
    EXPECT_NEAR(glm::distance(centre.Origin, t.Position()), camera->NearClipPlane(), 1e-5f);

    // The middle of the top edge. The field of view is vertical, so with 40 degrees this ray leans
    // 20 away from forward.
    const Ray top = camera->ScreenPointToRay({540.f, 1920.f}, screen);
    const float angle = glm::degrees(std::acos(glm::dot(top.Direction, t.Forward())));
    EXPECT_NEAR(angle, 20.f, 1e-3f);
    EXPECT_GT(glm::dot(top.Direction, t.Up()), 0.f) << "y grows upwards on screen";
    const Ray right = camera->ScreenPointToRay({1080.f, 960.f}, screen);
    EXPECT_GT(glm::dot(right.Direction, t.Right()), 0.f);

    // A negative z is how a caller can tell that a point lies behind the camera.
    const Vector3 behind = t.Position() - t.Forward() * 5.f;
    EXPECT_NEAR(camera->WorldToScreenPoint(behind, screen).z, -5.f, 1e-4f);
}

TEST_F(CameraTest, ProjectionMapsNearAndFarPlanesToTheDepthRange) {
    // With no rotation the camera looks along +z from the origin, so a world z is also the depth.
    // After the division by w, depth 1 lands on -1 and depth 100 on 1.
    camera->GetTransform().SetPositionAndRotation(Vector3(0.f), IdentityRotation());
    camera->SetNearClipPlane(1.f);
    camera->SetFarClipPlane(100.f);
    const glm::mat4 vp = camera->ViewProjectionMatrix(screen);
    const glm::vec4 nearPoint = vp * glm::vec4(0, 0, 1, 1);
    const glm::vec4 farPoint = vp * glm::vec4(0, 0, 100, 1);
    EXPECT_NEAR(nearPoint.z / nearPoint.w, -1.f, 1e-5f);
    EXPECT_NEAR(farPoint.z / farPoint.w, 1.f, 1e-4f);
}

TEST_F(CameraTest, ScaledRigMovesTheCameraButDoesNotChangeTheView) {
    GameObject* rig = GameObject::Create("rig");
    GameObject* cam = GameObject::Create("rigged", &rig->GetTransform());
    auto* rigged = cam->AddComponent<Camera>();
    cam->GetTransform().SetLocalPosition({0.f, 0.f, -10.f});
    const Vector3 target(0.f, 0.f, 5.f);
    const Vector3 before = rigged->WorldToScreenPoint(target, screen);
    // The camera's local z of -10 becomes -20 in the world, so the target at 5 goes from 15 to 25
    // ahead. It stays on the axis, hence at the screen's centre.
    rig->GetTransform().SetLocalScale(Vector3(2.f));
    const Vector3 after = rigged->WorldToScreenPoint(target, screen);
    EXPECT_NEAR(before.z, 15.f, 1e-4f);
    EXPECT_NEAR(after.z, 25.f, 1e-4f) << "twice as far back";
    EXPECT_NEAR(after.x, 540.f, 1e-3f);
    EXPECT_NEAR(after.y, 960.f, 1e-3f);
}

TEST_F(CameraTest, MainIsTheFirstLiveTaggedCamera) {
    // The fixture's camera exists already but has no tag yet.
    EXPECT_EQ(Camera::Main(), nullptr);
    auto* second = GameObject::Create("second")->AddComponent<Camera>();
    camera->GetGameObject().SetTag(Camera::MainCameraTag);
    second->GetGameObject().SetTag(Camera::MainCameraTag);
    EXPECT_EQ(Camera::Main(), camera);
    // An inactive camera is passed over though it keeps its tag.
    camera->GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), second);
    camera->SetFieldOfView(500.f);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 179.f);
}

}  // namespace

/*
 * Keeps the list of enabled cameras and converts between world space and screen pixels. Enabling
 * adds a camera to the list and disabling removes it; Main searches it in that order. World points
 * go through the view and projection matrices, while the opposite way uses ViewDirection, which
 * undoes the projection with the same field of view and aspect. The overloads without a screen
 * size use the device's.
 */
#include "Engine/Camera/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "Engine/Core/GameObject.h"
#include "Engine/Device/Device.h"

namespace Engine {

namespace {

std::vector<Camera*>& Live() {
    static std::vector<Camera*> cameras;
    return cameras;
}

Vector2 DeviceScreenSize() {
    return {static_cast<float>(Device::ScreenWidth()), static_cast<float>(Device::ScreenHeight())};
}

float Aspect(Vector2 screenSize) {
    return screenSize.y > 0.f ? screenSize.x / screenSize.y : 1.f;
}

}  // namespace

Camera* Camera::Main() {
    for (Camera* c : Live())
        if (c->GetGameObject().CompareTag(MainCameraTag))
            return c;
    return nullptr;
}

// Returns the live list itself, so enabling or disabling a camera while iterating over it
// invalidates the iterators.
const std::vector<Camera*>& Camera::AllCameras() {
    return Live();
}

void Camera::SetFieldOfView(float degrees) {
    // NaN keeps the present angle. The bounds stay clear of 0 and 180 degrees, where the
    // projection degenerates.
    _fieldOfView = std::isnan(degrees) ? _fieldOfView : std::clamp(degrees, 0.00001f, 179.f);
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // The inverse of the camera's pose: move the camera to the origin, then undo its rotation. The
    // conjugate is the inverse only for a unit quaternion.
    return glm::mat4_cast(glm::conjugate(t.Rotation())) *
           glm::translate(glm::mat4(1.f), -t.Position());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspectiveLH_NO(glm::radians(_fieldOfView), aspect, _near, _far);
}

glm::mat4 Camera::ViewProjectionMatrix(Vector2 screenSize) const {
    return ProjectionMatrix(Aspect(screenSize)) * ViewMatrix();
}

// The camera-space direction through a screen point, with z = 1.
static Vector3 ViewDirection(const Camera& camera, Vector2 screenPoint, Vector2 screenSize) {
    const Vector2 ndc = screenSize.x > 0.f && screenSize.y > 0.f
                            ? screenPoint / screenSize * 2.f - Vector2(1.f)
                            : Vector2(0.f);
    const float tanHalf = std::tan(glm::radians(camera.FieldOfView()) * 0.5f);
    // At 800×600 and 60 degrees, the point (800, 300) has ndc (1, 0) and gives about (0.77, 0, 1).
    return {ndc.x * tanHalf * Aspect(screenSize), ndc.y * tanHalf, 1.f};
}

Ray Camera::ScreenPointToRay(Vector2 screenPoint, Vector2 screenSize) const {
    const Transform& t = GetTransform();
    const Vector3 view = ViewDirection(*this, screenPoint, screenSize);
    const Quaternion rotation = t.Rotation();
    // Since view has z = 1, scaling it by _near lands on the near plane; normalising it first
    // would not.
    return {t.Position() + rotation * (view * _near), glm::normalize(rotation * view)};
}

Ray Camera::ScreenPointToRay(Vector2 screenPoint) const {
    return ScreenPointToRay(screenPoint, DeviceScreenSize());
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world, Vector2 screenSize) const {
    const glm::vec4 clip = ViewProjectionMatrix(screenSize) * glm::vec4(world, 1.f);
    const float depth = clip.w;  // the camera-space z
    // Avoids dividing by zero for a point level with the camera; the returned z is still the true
    // depth.
    const float w = std::abs(depth) < 1e-12f ? 1e-12f : depth;
    const Vector2 ndc(clip.x / w, clip.y / w);
    return {(ndc.x + 1.f) * 0.5f * screenSize.x, (ndc.y + 1.f) * 0.5f * screenSize.y, depth};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return WorldToScreenPoint(world, DeviceScreenSize());
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen, Vector2 screenSize) const {
    const Transform& t = GetTransform();
    // Scaling z = 1 by screen.z gives the depth along forward, not the distance along the ray.
    const Vector3 view = ViewDirection(*this, Vector2(screen), screenSize) * screen.z;
    return t.Position() + t.Rotation() * view;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ScreenToWorldPoint(screen, DeviceScreenSize());
}

void Camera::OnEnable() {
    Live().push_back(this);
}
void Camera::OnDisable() {
    std::erase(Live(), this);
}

}  // namespace Engine

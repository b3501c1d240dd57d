#pragma once
// A perspective camera at its object's transform, looking along the object's forward (+z) with
// its up (+y). The field of view is vertical, in degrees. The view ignores the transform's scale
// (scaling a parent rig moves the camera, it does not distort the picture).
//
// Screen points are pixels, origin bottom-left, y up (as Input's); the screen size defaults to
// Device's. Camera::Main() is the first live camera whose object is tagged "MainCamera".
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>

#include "Engine/Core/Component.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector.h"

namespace Engine {

struct Ray {
    Vector3 Origin{0.f};
    Vector3 Direction{0.f, 0.f, 1.f};  // unit length
    Vector3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

class Camera : public Component {
public:
    static constexpr const char* MainCameraTag = "MainCamera";
    static Camera* Main();
    // Live cameras in the order they were enabled.
    static const std::vector<Camera*>& AllCameras();

    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    float NearClipPlane() const { return _near; }
    void SetNearClipPlane(float distance) { _near = distance; }
    float FarClipPlane() const { return _far; }
    void SetFarClipPlane(float distance) { _far = distance; }
    Color BackgroundColor() const { return _background; }
    void SetBackgroundColor(const Color& color) { _background = color; }
    // Cameras draw in depth order (higher on top).
    float Depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }

    // World to camera space: the camera at the origin looking along +z, y up.
    glm::mat4 ViewMatrix() const;
    // Camera space to clip space; depth from -1 (near) to 1 (far) in normalised coordinates.
    glm::mat4 ProjectionMatrix(float aspect) const;
    glm::mat4 ViewProjectionMatrix(Vector2 screenSize) const;

    // The ray from the camera through a screen point (starting on the near plane).
    Ray ScreenPointToRay(Vector2 screenPoint, Vector2 screenSize) const;
    Ray ScreenPointToRay(Vector2 screenPoint) const;
    // x, y in pixels; z the distance in front of the camera along its forward (negative behind).
    Vector3 WorldToScreenPoint(const Vector3& world, Vector2 screenSize) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // The inverse: a screen point at distance z in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen, Vector2 screenSize) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _fieldOfView = 60.f;
    float _near = 0.3f;
    float _far = 1000.f;
    float _depth = 0.f;
    Color _background{0.19f, 0.3f, 0.47f, 1.f};
};

}  // namespace Engine

#include "UI/ScreenSizedCanvas.h"

#include <cmath>

#include "Engine/Camera/Camera.h"
#include "Engine/Core/Transform.h"

namespace Gulpa {

void ScreenSizedCanvas::LateUpdate() {
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera || UnitsPerScreenHeight <= 0.f)
        return;
    Engine::Transform& t = GetTransform();
    const Engine::Transform& eye = camera->GetTransform();
    // How much of the screen's height one world unit across the view spans at the canvas, as the
    // camera projects it (its rig may scale it); the height's share does not depend on the aspect.
    const Engine::Vector2 square{1000.f, 1000.f};
    const Engine::Vector3 up = eye.Rotation() * Engine::Vector3(0.f, 1.f, 0.f);
    const Engine::Vector3 a = camera->WorldToScreenPoint(t.Position(), square);
    const Engine::Vector3 b = camera->WorldToScreenPoint(t.Position() + up, square);
    if (a.z <= 0.f || b.z <= 0.f)
        return;  // behind the camera: nothing to keep
    const float share = std::abs(b.y - a.y) / square.y;
    if (share <= 0.f)
        return;
    const float unit = 1.f / (share * UnitsPerScreenHeight);
    const Engine::Transform* parent = t.Parent();
    const float parentScale = parent ? parent->LossyScale().x : 1.f;
    if (parentScale <= 0.f)
        return;
    t.SetLocalScale(Engine::Vector3(unit / parentScale));
    t.SetRotation(eye.Rotation());
}

}  // namespace Gulpa

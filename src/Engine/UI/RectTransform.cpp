/*
 * Works out where a UI element lands on the screen by walking up the object tree. PlacementOf
 * recurses to the root canvas, or to the bare screen when there is none, and on the way back
 * PlaceInside maps each element's frame through its parent's. No result is stored here, so a
 * changed anchor, pivot or transform counts from the next query. PlaceAtScreenPoint solves the
 * same equations backwards for the anchored position.
 */
#include "Engine/UI/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/GameObject.h"
#include "Engine/Device/Device.h"
#include "Engine/UI/Canvas.h"

namespace Engine {

namespace {

Vector2 DeviceScreenSize() {
    return {static_cast<float>(Device::ScreenWidth()), static_cast<float>(Device::ScreenHeight())};
}

// Translation, then rotation by radians, then scale, as a 2D affine map.
glm::mat3 Affine(Vector2 translation, float radians, Vector2 scale) {
    const float c = std::cos(radians), s = std::sin(radians);
    // glm stores columns: m[0] and m[1] are where the x and y axes go, m[2] is the shift. A point
    // is scaled first, then turned, then moved: with a quarter turn and scale (2, 1), the point
    // (1, 0) goes to (0, 2) plus the translation.
    glm::mat3 m(1.f);
    m[0] = glm::vec3(c * scale.x, s * scale.x, 0.f);
    m[1] = glm::vec3(-s * scale.y, c * scale.y, 0.f);
    m[2] = glm::vec3(translation, 1.f);
    return m;
}

// The angle about z of a rotation: where it turns the x axis, seen from the front.
float ZAngle(const Quaternion& rotation) {
    const Vector3 x = rotation * Vector3(1.f, 0.f, 0.f);
    return std::atan2(x.y, x.x);
}

// The map stays the identity, so outside a canvas one unit is one pixel.
RectPlacement ScreenPlacement(Vector2 screenSize) {
    RectPlacement p;
    p.LocalRect = {Vector2(0.f), screenSize};
    return p;
}

}  // namespace

// ---- RectPlacement ------------------------------------------------------------------------------

Vector2 RectPlacement::ToScreenPoint(Vector2 local) const {
    const glm::vec3 p = ToScreen * glm::vec3(local, 1.f);
    return {p.x, p.y};
}

std::optional<Vector2> RectPlacement::FromScreenPoint(Vector2 screen) const {
    // A zero scale on the element or an ancestor flattens the map, which then has no inverse.
    if (std::abs(glm::determinant(ToScreen)) < 1e-12f)
        return std::nullopt;
    const glm::vec3 p = glm::inverse(ToScreen) * glm::vec3(screen, 1.f);
    return Vector2(p.x, p.y);
}

std::array<Vector2, 4> RectPlacement::ScreenCorners() const {
    const Rect& r = LocalRect;
    return {ToScreenPoint(r.Min), ToScreenPoint({r.Min.x, r.Max.y}), ToScreenPoint(r.Max),
            ToScreenPoint({r.Max.x, r.Min.y})};
}

Rect RectPlacement::ScreenBounds() const {
    const auto corners = ScreenCorners();
    // Starts from a real corner, not from zero, which would stretch the bounds to the screen's
    // origin.
    Rect bounds{corners[0], corners[0]};
    for (const Vector2& c : corners) {
        bounds.Min = glm::min(bounds.Min, c);
        bounds.Max = glm::max(bounds.Max, c);
    }
    return bounds;
}

// Tested in the element's own frame, so a rotated element is hit only inside its turned rectangle,
// not in the whole of ScreenBounds.
bool RectPlacement::ContainsScreenPoint(Vector2 screen) const {
    const auto local = FromScreenPoint(screen);
    return local && LocalRect.Contains(*local);
}

// ---- RectTransform ------------------------------------------------------------------------------

void RectTransform::Stretch() {
    _anchorMin = Vector2(0.f);
    _anchorMax = Vector2(1.f);
    _sizeDelta = Vector2(0.f);
    _anchoredPosition = Vector2(0.f);
}

// For example, in a parent 1000 wide starting at 0, with both anchors and the pivot at 0.5, size
// delta 100 and anchored position 20, the pivot lands at 520 and the element covers 470 to 570.
RectPlacement RectTransform::PlaceInside(const RectPlacement& parent) const {
    const Vector2 parentMin = parent.LocalRect.Min;
    const Vector2 parentSize = parent.LocalRect.Size();
    const Vector2 anchorMin = parentMin + _anchorMin * parentSize;
    const Vector2 anchorMax = parentMin + _anchorMax * parentSize;
    const Vector2 size = (anchorMax - anchorMin) + _sizeDelta;
    const Transform& t = GetTransform();
    const Vector3 offset = t.LocalPosition();
    const Vector2 pivotAt =
        anchorMin + (anchorMax - anchorMin) * _pivot + _anchoredPosition + Vector2(offset);
    const Vector3 scale = t.LocalScale();

    RectPlacement p;
    // The rectangle is laid out around the pivot at the origin, so that rotation and scale in the
    // map below turn and grow it about the pivot.
    p.LocalRect = {-_pivot * size, (Vector2(1.f) - _pivot) * size};
    p.ToScreen = parent.ToScreen * Affine(pivotAt, ZAngle(t.LocalRotation()), Vector2(scale));
    return p;
}

RectPlacement RectTransform::ParentPlacement(Vector2 screenSize) const {
    const Transform* parent = GetTransform().Parent();
    return parent ? PlacementOf(parent->GetGameObject(), screenSize) : ScreenPlacement(screenSize);
}

RectPlacement RectTransform::Placement(Vector2 screenSize) const {
    return PlacementOf(GetGameObject(), screenSize);
}

RectPlacement RectTransform::Placement() const {
    return Placement(DeviceScreenSize());
}

std::optional<Vector2> RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint,
                                                              Vector2 screenSize) const {
    return Placement(screenSize).FromScreenPoint(screenPoint);
}

void RectTransform::PlaceAtScreenPoint(Vector2 screenPoint, Vector2 screenSize) {
    const RectPlacement parent = ParentPlacement(screenSize);
    const auto target = parent.FromScreenPoint(screenPoint);
    // Without an inverse of the parent's map there is no answer, and the position stays as it was.
    if (!target)
        return;
    const Vector2 parentMin = parent.LocalRect.Min;
    const Vector2 parentSize = parent.LocalRect.Size();
    const Vector2 anchorMin = parentMin + _anchorMin * parentSize;
    const Vector2 anchorMax = parentMin + _anchorMax * parentSize;
    const Vector2 reference = anchorMin + (anchorMax - anchorMin) * _pivot;
    // Undoes the sum for pivotAt in PlaceInside, so the two must change together. The local
    // position is taken off because PlaceInside adds it again.
    _anchoredPosition = *target - reference - Vector2(GetTransform().LocalPosition());
}

Canvas* RectTransform::GetCanvas() const {
    return GetGameObject().GetComponentInParent<Canvas>();
}

RectPlacement PlacementOf(const GameObject& object, Vector2 screenSize) {
    // A root canvas ends the walk before its own RectTransform or parents are looked at; a nested
    // canvas is placed like an ordinary element.
    if (const auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsRootCanvas())
        return canvas->Placement(screenSize);
    const Transform* parent = object.GetTransform().Parent();
    const RectPlacement parentPlacement =
        parent ? PlacementOf(parent->GetGameObject(), screenSize) : ScreenPlacement(screenSize);
    if (const auto* rect = object.GetComponent<RectTransform>())
        return rect->PlaceInside(parentPlacement);
    return parentPlacement;
}

}  // namespace Engine

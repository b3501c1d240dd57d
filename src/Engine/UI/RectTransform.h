#pragma once
// The placement of a UI element inside its parent's rectangle, in canvas units.
//
// The element's rectangle is defined against the parent's rectangle (the parent object's
// RectTransform, or the canvas itself for the canvas's direct children):
//   - the anchors (AnchorMin, AnchorMax, fractions of the parent's rectangle) give a reference
//     rectangle; equal anchors make it a point;
//   - the size is the reference rectangle's size plus SizeDelta;
//   - the pivot (a fraction of the element's own rectangle) is placed at the point of the
//     reference rectangle given by the pivot fractions, moved by AnchoredPosition, moved again by
//     the object's Transform local position (x, y) — game code animates either;
//   - the object's Transform local scale (x, y) and rotation about z apply around the pivot.
// Canvas units are y-up with the origin at the canvas's bottom-left corner; the canvas maps them
// to screen pixels with its scale factor (see Canvas).
#include <array>
#include <optional>

#include <glm/mat3x3.hpp>

#include "Engine/Core/Component.h"
#include "Engine/Math/Vector.h"

namespace Engine {

class Canvas;

struct Rect {
    Vector2 Min{0.f};
    Vector2 Max{0.f};

    Vector2 Size() const { return Max - Min; }
    Vector2 Center() const { return (Min + Max) * 0.5f; }
    bool Contains(Vector2 p) const {
        return p.x >= Min.x && p.x <= Max.x && p.y >= Min.y && p.y <= Max.y;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Where an element ends up for one screen size: its own rectangle in its own frame (the pivot at
// the origin, in the element's units) and the map from that frame to screen pixels.
struct RectPlacement {
    Rect LocalRect;
    glm::mat3 ToScreen{1.f};

    Vector2 ToScreenPoint(Vector2 local) const;
    std::optional<Vector2> FromScreenPoint(Vector2 screen) const;  // nullopt when degenerate
    std::array<Vector2, 4> ScreenCorners() const;  // bottom-left, top-left, top-right, bottom-right
    Rect ScreenBounds() const;                     // axis-aligned bounds of the corners
    bool ContainsScreenPoint(Vector2 screen) const;
};

class RectTransform : public Component {
public:
    Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 anchor) { _anchorMin = anchor; }
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 anchor) { _anchorMax = anchor; }
    void SetAnchors(Vector2 min, Vector2 max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 pivot) { _pivot = pivot; }
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vector2 position) { _anchoredPosition = position; }
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 size) { _sizeDelta = size; }
    // Fills the parent: anchors 0 and 1, no size delta, no offset.
    void Stretch();

    // The placement for a screen size (pixels); the default is Device's screen size.
    RectPlacement Placement(Vector2 screenSize) const;
    RectPlacement Placement() const;
    // Placement of a child with these values inside a parent placed as parent.
    RectPlacement PlaceInside(const RectPlacement& parent) const;

    // Shortcuts over Placement.
    Rect ScreenRect(Vector2 screenSize) const { return Placement(screenSize).ScreenBounds(); }
    Rect ScreenRect() const { return Placement().ScreenBounds(); }
    Vector2 RectSize(Vector2 screenSize) const { return Placement(screenSize).LocalRect.Size(); }
    bool ContainsScreenPoint(Vector2 screenPoint, Vector2 screenSize) const {
        return Placement(screenSize).ContainsScreenPoint(screenPoint);
    }
    // The point in this element's frame (pivot at the origin) under a screen point.
    std::optional<Vector2> ScreenPointToLocalPoint(Vector2 screenPoint, Vector2 screenSize) const;
    // Sets AnchoredPosition so that the pivot lands on the screen point.
    void PlaceAtScreenPoint(Vector2 screenPoint, Vector2 screenSize);

    // The parent rectangle's placement (the canvas, or the screen outside any canvas).
    RectPlacement ParentPlacement(Vector2 screenSize) const;
    // The canvas this element belongs to (the nearest one at or above its object), or nullptr.
    Canvas* GetCanvas() const;

private:
    Vector2 _anchorMin{0.5f};
    Vector2 _anchorMax{0.5f};
    Vector2 _pivot{0.5f};
    Vector2 _anchoredPosition{0.f};
    Vector2 _sizeDelta{100.f};
};

// The placement of the element on object for a screen size: of its RectTransform, of the canvas
// when it is a root canvas, or its parent's when it has neither (plain objects pass through).
RectPlacement PlacementOf(const GameObject& object, Vector2 screenSize);

}  // namespace Engine

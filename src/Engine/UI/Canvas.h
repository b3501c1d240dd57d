#pragma once
// The root of a UI hierarchy. A screen-space canvas covers the whole screen: its rectangle is the
// screen divided by the scale factor, so layouts are made in reference units (1080 x 1920 by
// default) and scale with the screen:
//
//   scale = 2 ^ lerp(log2(width / referenceWidth), log2(height / referenceHeight), match)
//
// match 0 follows the width, 1 the height, 0.5 (the default) a geometric mean of both; on a screen
// of the reference's aspect every match gives the same scale. A world-space canvas is drawn in the
// scene by the renderer at its object's transform; its rectangle is its own RectTransform's size
// delta in canvas units (1 unit per pixel for placement queries) and it receives no pointer events.
//
// Screen-space canvases draw in SortOrder (higher on top; equal orders: the one enabled later on
// top) and, inside one, in hierarchy order: a parent before its children, siblings in order.
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Math/Vector.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {

enum class CanvasRenderMode { ScreenSpace, WorldSpace };

class Canvas : public Component {
public:
    CanvasRenderMode RenderMode() const { return _renderMode; }
    void SetRenderMode(CanvasRenderMode mode) { _renderMode = mode; }
    Vector2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 resolution) { _referenceResolution = resolution; }
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match) { _match = match; }
    bool FitsReference() const { return _fitsReference; }
    void SetFitsReference(bool fits) { _fitsReference = fits; }
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }

    // Screen pixels per canvas unit (world space: 1).
    float ScaleFactor(Vector2 screenSize) const;
    // The canvas rectangle's size in canvas units.
    Vector2 Size(Vector2 screenSize) const;
    // The canvas's own placement: its rectangle from (0, 0) to Size, mapped to pixels.
    RectPlacement Placement(Vector2 screenSize) const;
    // True when no canvas is above it (a nested canvas is laid out as an element of its parent).
    bool IsRootCanvas() const;

    // Active and enabled root screen-space canvases, front (drawn last) to back.
    static std::vector<Canvas*> ScreenCanvasesFrontToBack();
    // Every active and enabled canvas (both modes), in the order they were enabled.
    static const std::vector<Canvas*>& All();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    CanvasRenderMode _renderMode = CanvasRenderMode::ScreenSpace;
    Vector2 _referenceResolution{1080.f, 1920.f};
    float _match = 0.5f;
    bool _fitsReference = false;
    int _sortOrder = 0;
    unsigned long long _enableSerial = 0;
};

}  // namespace Engine

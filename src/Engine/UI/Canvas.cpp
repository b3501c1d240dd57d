/*
 * Computes how canvas units map to screen pixels and keeps the list of enabled canvases. Size
 * divides the screen by ScaleFactor and Placement multiplies by the same factor, so a screen-space
 * canvas covers exactly the screen. OnEnable and OnDisable maintain the shared registry, which
 * ScreenCanvasesFrontToBack filters and sorts anew on each call.
 */
#include "Engine/UI/Canvas.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/GameObject.h"

namespace Engine {

namespace {

struct CanvasRegistry {
    std::vector<Canvas*> Live;
    unsigned long long NextSerial = 1;
};

CanvasRegistry& Registry() {
    static CanvasRegistry registry;
    return registry;
}

}  // namespace

float Canvas::ScaleFactor(Vector2 screenSize) const {
    if (_renderMode == CanvasRenderMode::WorldSpace)
        return 1.f;
    // Keeps zero and negative sizes out of the divisions and logarithms below.
    if (_referenceResolution.x <= 0.f || _referenceResolution.y <= 0.f || screenSize.x <= 0.f ||
        screenSize.y <= 0.f)
        return 1.f;
    // The smaller ratio wins, so the whole reference area stays visible; match is ignored.
    if (_fitsReference)
        return std::min(screenSize.x / _referenceResolution.x,
                        screenSize.y / _referenceResolution.y);
    const float match = std::clamp(_match, 0.f, 1.f);
    const float byWidth = std::log2(screenSize.x / _referenceResolution.x);
    const float byHeight = std::log2(screenSize.y / _referenceResolution.y);
    // With a 1080 x 1920 reference, a 2160 x 1920 screen gives logs 1 and 0; match 0.5 yields
    // 2^0.5, about 1.41.
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

Vector2 Canvas::Size(Vector2 screenSize) const {
    if (_renderMode == CanvasRenderMode::WorldSpace) {
        const auto* rect = GetComponent<RectTransform>();
        return rect ? rect->SizeDelta() : _referenceResolution;
    }
    return screenSize / ScaleFactor(screenSize);
}

RectPlacement Canvas::Placement(Vector2 screenSize) const {
    RectPlacement p;
    const Vector2 size = Size(screenSize);
    if (_renderMode == CanvasRenderMode::WorldSpace) {
        const auto* rect = GetComponent<RectTransform>();
        const Vector2 pivot = rect ? rect->Pivot() : Vector2(0.5f);
        // The pivot is the origin: size 200 x 100 with pivot 0.5 spans (-100, -50) to (100, 50).
        p.LocalRect = {-pivot * size, (Vector2(1.f) - pivot) * size};
        return p;
    }
    const float scale = ScaleFactor(screenSize);
    p.LocalRect = {Vector2(0.f), size};
    p.ToScreen = glm::mat3(scale);
    // mat3(scale) fills the whole diagonal; the homogeneous entry must return to 1 or the scaling
    // would cancel out.
    p.ToScreen[2][2] = 1.f;
    return p;
}

bool Canvas::IsRootCanvas() const {
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (t->GetGameObject().GetComponent<Canvas>())
            return false;
    return true;
}

std::vector<Canvas*> Canvas::ScreenCanvasesFrontToBack() {
    std::vector<Canvas*> canvases;
    for (Canvas* c : Registry().Live)
        if (c->_renderMode == CanvasRenderMode::ScreenSpace && c->IsRootCanvas())
            canvases.push_back(c);
    std::sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        if (a->_sortOrder != b->_sortOrder)
            return a->_sortOrder > b->_sortOrder;
        return a->_enableSerial > b->_enableSerial;
    });
    return canvases;
}

const std::vector<Canvas*>& Canvas::All() {
    return Registry().Live;
}

void Canvas::OnEnable() {
    // A fresh serial on each enable moves a re-enabled canvas in front of its equals.
    _enableSerial = Registry().NextSerial++;
    Registry().Live.push_back(this);
}

void Canvas::OnDisable() {
    std::erase(Registry().Live, this);
}

}  // namespace Engine

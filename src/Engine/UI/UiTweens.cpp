/*
 * Builds widget tweens by handing a getter, a setter, an end value and a duration to the generic
 * tweens, with the widget as target.
 */
#include "Engine/UI/UiTweens.h"

#include "Engine/Tween/Tweens.h"

namespace Engine::Tweens {

TweenHandle ColorTo(Graphic& graphic, const Color& end, float duration) {
    // The lambdas copy this pointer and run long after the call returns, so the graphic must stay
    // at its address while the tween lives.
    Graphic* g = &graphic;
    return ColorTo([g] { return g->GetColor(); }, [g](Color c) { g->SetColor(c); }, end, duration,
                   graphic);
}

TweenHandle Fade(Graphic& graphic, float endAlpha, float duration) {
    Graphic* g = &graphic;
    return FloatTo([g] { return g->GetColor().a; }, [g](float a) { g->SetAlpha(a); }, endAlpha,
                   duration, graphic);
}

TweenHandle FillAmount(Image& image, float end, float duration) {
    Image* i = &image;
    return FloatTo([i] { return i->FillAmount(); }, [i](float v) { i->SetFillAmount(v); }, end,
                   duration, image);
}

TweenHandle AnchorPos(RectTransform& rect, Vector2 end, float duration) {
    RectTransform* r = &rect;
    // Positions travel through the three-component tween: z is 0 at both ends, and Vector2(v)
    // drops it again on each write.
    return Vector3To([r] { return Vector3(r->AnchoredPosition(), 0.f); },
                     [r](Vector3 v) { r->SetAnchoredPosition(Vector2(v)); }, Vector3(end, 0.f),
                     duration, rect);
}

TweenHandle SizeDelta(RectTransform& rect, Vector2 end, float duration) {
    RectTransform* r = &rect;
    return Vector3To([r] { return Vector3(r->SizeDelta(), 0.f); },
                     [r](Vector3 v) { r->SetSizeDelta(Vector2(v)); }, Vector3(end, 0.f), duration,
                     rect);
}

}  // namespace Engine::Tweens

#pragma once
// Tween shortcuts for widgets, next to the generic ones in Engine/Tween/Tweens.h. Each tween has
// the widget as its target: Tweens::Kill(widget) stops it, and it stops by itself when the widget
// is destroyed. Start values are read when the tween starts (after its delay); chain set-up as
// usual: Tweens::FillAmount(bar, 0.5f, 1.f).SetEase(Ease::Linear).
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector.h"
#include "Engine/Tween/TweenHandle.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectTransform.h"

namespace Engine::Tweens {

// The colour of an image or a text.
TweenHandle ColorTo(Graphic& graphic, const Color& end, float duration);
// Only the alpha channel.
TweenHandle Fade(Graphic& graphic, float endAlpha, float duration);
// The fill amount of an image (the image limits each value to [0, 1]).
TweenHandle FillAmount(Image& image, float end, float duration);
TweenHandle AnchorPos(RectTransform& rect, Vector2 end, float duration);
TweenHandle SizeDelta(RectTransform& rect, Vector2 end, float duration);

}  // namespace Engine::Tweens

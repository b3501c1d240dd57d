/*
 * Moves and fades a pop-up according to the elapsed fraction of its flight. OnEnable resets the
 * clock and applies fraction 0, so the pop-up is in place before its first Update. Update then
 * advances to fraction 1 and idles until the next activation.
 */
#include "UI/PopupFlight.h"

#include <algorithm>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Template.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectTransform.h"

namespace Gulpa {

void PopupFlight::OnEnable() {
    if (!_rect) {
        // The first activation fixes where the pop-up belongs and how opaque its parts are.
        _rect = GetComponent<Engine::RectTransform>();
        if (_rect)
            _home = _rect->AnchoredPosition();
        _graphics = GetGameObject().GetComponentsInChildren<Engine::Graphic>(true);
        for (const Engine::Graphic* g : _graphics)
            _alphas.push_back(g->GetColor().a);
    }
    _elapsed = 0.f;
    _done = false;
    Apply(0.f);
}

void PopupFlight::Update() {
    if (_done)
        return;
    _elapsed += Engine::Time::UnscaledDeltaTime();
    const float t = Seconds > 0.f ? std::min(1.f, _elapsed / Seconds) : 1.f;
    Apply(t);
    if (t < 1.f)
        return;
    _done = true;
    if (DestroyWhenDone)
        Engine::Destroy(&GetGameObject());
}

void PopupFlight::Apply(float t) {
    // At t = 0.5 the pop-up has already covered 0.75 of Rise.
    const float eased = 1.f - (1.f - t) * (1.f - t);
    if (_rect)
        _rect->SetAnchoredPosition(_home + Offset + Engine::Vector2(0.f, Rise * eased));
    // A FadeFraction of 0.4 starts the fade at 0.6, so t = 0.8 gives opacity 0.5. With 0, t never
    // exceeds fadeStart and the division by zero is not reached.
    const float fadeStart = 1.f - std::clamp(FadeFraction, 0.f, 1.f);
    const float opacity =
        t <= fadeStart ? 1.f : std::max(0.f, 1.f - (t - fadeStart) / (1.f - fadeStart));
    for (std::size_t i = 0; i < _graphics.size(); ++i)
        _graphics[i]->SetAlpha(_alphas[i] * opacity);
}

}  // namespace Gulpa

/*
 * Shows score pop-ups from a pool, spread over a fixed set of slots. ShowScoreEffect takes a slot
 * from FreeSlot, fills in a pooled object and schedules its hiding. A slot is not released
 * explicitly: it counts as free once its pop-up is gone or inactive.
 */
#include "UI/ScorePopupRefs.h"

#include "Engine/Text/Culture.h"
#include "Engine/Tween/Tweens.h"
#include "UI/PopupFlight.h"
#include "UI/ScoreFlyEffect.h"

namespace Gulpa {

std::size_t ScorePopupRefs::FreeSlot() {
    std::size_t oldest = 0;
    for (std::size_t i = 0; i < _inSlot.size(); ++i) {
        if (!_inSlot[i] || !_inSlot[i]->ActiveSelf())
            return i;
        // Showing numbers 7, 8, 9, 4, 5, 6 make slot 3 the oldest.
        if (_shownAs[i] < _shownAs[oldest])
            oldest = i;
    }
    // Its pending hide goes with it, so that it cannot hide the pop-up's next showing.
    Engine::Tweens::Kill(_inSlot[oldest].Get());
    _inSlot[oldest]->SetActive(false);
    return oldest;
}

void ScorePopupRefs::ShowScoreEffect(float score) {
    if (!ScoreTextPool)
        return;
    // The slot comes first, because freeing one may deactivate a pop-up that the pool can then
    // hand out again.
    const std::size_t slot = FreeSlot();
    Engine::GameObject* popup = ScoreTextPool->GetPooledObject();
    if (!popup)
        return;
    _inSlot[slot] = popup;
    _shownAs[slot] = _shown++;
    // The offset must be set before activation, since PopupFlight places the pop-up in OnEnable.
    if (auto* flight = popup->GetComponentInChildren<PopupFlight>(true))
        flight->Offset = kSlots[slot];
    popup->SetActive(true);
    if (auto* fly = popup->GetComponentInChildren<ScoreFlyEffect>(true); fly && fly->NumberText)
        fly->NumberText->SetText("+" + Engine::Culture::Current().FormatFixed(score, 1) +
                                 " <sprite index=0>");
    Engine::Tweens::DelayedCall(kPopupSeconds, [ref = Engine::Ref<Engine::GameObject>(popup)] {
        if (ref)
            ref->SetActive(false);
    }).SetTarget(popup);
}

}  // namespace Gulpa

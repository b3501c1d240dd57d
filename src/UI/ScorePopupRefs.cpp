#include "UI/ScorePopupRefs.h"

#include "Engine/Text/Culture.h"
#include "Engine/Tween/Tweens.h"
#include "UI/PopupFlight.h"
#include "UI/ScoreFlyEffect.h"

namespace Gulpa {

std::size_t ScorePopupRefs::FreeSlot() const {
    for (std::size_t i = 0; i < _inSlot.size(); ++i)
        if (!_inSlot[i] || !_inSlot[i]->ActiveSelf())
            return i;
    return _shown % _inSlot.size();  // every slot in flight: the places are taken in turn
}

void ScorePopupRefs::ShowScoreEffect(float score) {
    if (!ScoreTextPool)
        return;
    Engine::GameObject* popup = ScoreTextPool->GetPooledObject();
    if (!popup)
        return;
    const std::size_t slot = FreeSlot();
    _inSlot[slot] = popup;
    ++_shown;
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

#include "UI/ScorePopupRefs.h"

#include "Engine/Text/Culture.h"
#include "Engine/Tween/Tweens.h"
#include "UI/ScoreFlyEffect.h"

namespace Gulpa {

void ScorePopupRefs::ShowScoreEffect(float score) {
    if (!ScoreTextPool)
        return;
    Engine::GameObject* popup = ScoreTextPool->GetPooledObject();
    if (!popup)
        return;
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

/*
 * Runs an endless yoyo scale tween on the hand while enabled; it never completes by itself, so
 * disabling has to kill it.
 */
#include "Game/Boss/FireHandAnim.h"

#include "Engine/Tween/Tweens.h"
#include "Game/Boss/MonsterController.h"

namespace Gulpa {

void FireHandAnim::OnEnable() {
    Engine::Tweens::Scale(*hand, enlargeSize, duration)
        .SetEase(Engine::Ease::InSine)
        .SetLoops(-1, Engine::LoopType::Yoyo);
}

void FireHandAnim::OnDisable() {
    MonsterController::isShowingHand = false;
    Engine::Tweens::Kill(*hand);
}

}  // namespace Gulpa

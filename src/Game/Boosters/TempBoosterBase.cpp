/*
 * Connects a temporary booster to its advertisement button while enabled and carries out its use.
 * Use logs, applies the effect, sets the widget up again and then hides it; the effect and the log
 * text come from other methods.
 */
#include "Game/Boosters/TempBoosterBase.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Log/Debug.h"
#include "Game/Data/Profile.h"
#include "Kit/Events/Handler.h"
#include "UI/RewardAdButton.h"

namespace Gulpa {

using ZarnKit::Events::Action;

void TempBoosterBase::OnEnable() {
    if (tempBoosterBtn)
        tempBoosterBtn->RewardAction += Action<>(this, &TempBoosterBase::OnTap);
}

void TempBoosterBase::OnDisable() {
    if (tempBoosterBtn)
        tempBoosterBtn->RewardAction -= Action<>(this, &TempBoosterBase::OnTap);
}

void TempBoosterBase::Use() {
    Engine::Debug::Log(FiredLogLine());
    ApplyTempBooster();
    InitilizeBooster();
    // Comes last, so the effect and the new set-up are done while the object has not yet been
    // switched off here; EnableThisButton brings it back.
    DisableThisButton();
}

void TempBoosterBase::DisableThisButton() {
    GetGameObject().SetActive(false);
}

void TempBoosterBase::EnableThisButton() {
    GetGameObject().SetActive(true);
}

int TempBoosterBase::LevelIndex() {
    return Profile::Level();
}

int TempBoosterBase::LevelAttempts() {
    return Profile::AttemptsCount_Get(Profile::Level());
}

}  // namespace Gulpa

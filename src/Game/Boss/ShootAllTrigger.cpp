/*
 * Reacts only to a collider tagged as the boss, outside the zero-bullet fight: it fires the
 * reached event, then sets the shared flag.
 */
#include "Game/Boss/ShootAllTrigger.h"

#include "Engine/Physics/Collider.h"
#include "Game/Boss/BossController.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

void ShootAllTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (!other.GetGameObject().CompareTag(kBossTag) || BossController::zeroBulletCase)
        return;
    ZarnKit::Events::EventManager::DoFireOnBossReachedEvent();
    reachedTrigger = true;
}

}  // namespace Gulpa

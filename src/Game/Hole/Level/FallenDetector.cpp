/*
 * Scores props that enter the trigger and puts off their destruction. A contact is announced
 * through EventManager, offered to the sound throttle, and the prop is then deactivated and queued
 * in _objectsToDestroy. OnCompletedMonsterSequence starts a routine that works through that queue.
 * Two members carry state between frames: canPlaySound is shut until a timer routine reopens it,
 * and _destroying marks a clean-up in progress, which keeps a second one from starting.
 */
#include "Game/Hole/Level/FallenDetector.h"

#include "Audio/SoundsController.h"
#include "Engine/Core/Template.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Layers.h"
#include "Game/Data/Profile.h"
#include "Game/Hole/Level/Collectable.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

using ZarnKit::Events::EventManager;

FallenDetector::FallenDetector() : PlaySound(&SoundsController::PlaySound) {}

// A value outside the listed kinds falls out of the switch and gives nothing, which OnTriggerEnter
// answers with the bullet sound.
std::optional<SoundType> FallenDetector::CollectSound(CollectableType type) {
    switch (type) {
        case CollectableType::Bomb:
            return SoundType::Col_Bomb;
        case CollectableType::Bullet:
            return SoundType::Col_Bullet;
        case CollectableType::C4:
            return SoundType::Col_C4;
        case CollectableType::GasCan:
            return SoundType::Col_GasCan;
        case CollectableType::Grenade:
            return SoundType::Col_Grenade;
        case CollectableType::Gun:
            return SoundType::Col_Gun;
        case CollectableType::Mine:
            return SoundType::Col_Mine;
        case CollectableType::Nuke:
            return SoundType::Col_Nuke;
        case CollectableType::ShotgunShell:
            return SoundType::Col_ShotGunShell;
        case CollectableType::Shuriken:
            return SoundType::Col_Shuriken;
        case CollectableType::SMG:
            return SoundType::Col_SMG;
    }
    return std::nullopt;
}

void FallenDetector::Start() {
    SoundsController::SetBgMusicState(true);
    SoundsController::SetGameSoundEffectsState(true);
}

void FallenDetector::OnEnable() {
    EventManager::OnCompletedMonsterSequence +=
        ZarnKit::Events::Action<>(this, &FallenDetector::DestroyFallenObjects);
}

void FallenDetector::OnDisable() {
    EventManager::OnCompletedMonsterSequence -=
        ZarnKit::Events::Action<>(this, &FallenDetector::DestroyFallenObjects);
    // Deactivation stopped the routines: the throttle must not stay shut, nor the clean-up
    // count as running.
    canPlaySound = true;
    _destroying = {};
}

void FallenDetector::OnTriggerEnter(Engine::Collider& other) {
    Engine::GameObject& object = other.GetGameObject();
    if (object.Layer() != Engine::Layers::kCollectable)
        return;
    Collectable* collectable = object.GetComponent<Collectable>();
    CollectableHolder* holder = object.GetComponentInParent<CollectableHolder>();
    if (!collectable || !holder)
        return;
    Engine::GameObject& item = holder->GetGameObject();
    if (!item.ActiveInHierarchy())
        return;  // already swallowed through another of its colliders

    const float score = collectable->Score;
    // The bonus is a percentage: a score of 10 with a power of 20 is announced as 12.
    EventManager::DoFireOnCollectableCollectedEvent(holder->Type,
                                                    score + score * Profile::Power() / 100.f);
    PlayCollectionSound(holder->Type);
    // A sound found by the call above has shut the throttle, so this is the fallback for a kind
    // without one.
    if (canPlaySound && PlaySound)
        PlaySound(SoundType::Col_Bullet);
    // Hiding the root makes the activity check above reject further contacts of the same prop, so
    // it scores once.
    item.SetActive(false);
    _objectsToDestroy.emplace_back(&item);
}

void FallenDetector::PlayCollectionSound(CollectableType type) {
    const std::optional<SoundType> sound = CollectSound(type);
    if (!sound || !canPlaySound)
        return;  // dropped, not queued
    canPlaySound = false;
    if (PlaySound)
        PlaySound(*sound);
    StartRoutine(ReopenSoundAfter(soundTime));
}

Engine::Routine FallenDetector::ReopenSoundAfter(float seconds) {
    co_await Engine::WaitForSeconds(seconds);
    canPlaySound = true;
}

void FallenDetector::DestroyFallenObjects() {
    if (_objectsToDestroy.empty() || _destroying)
        return;  // a running clean-up also takes the entries added meanwhile
    _destroying = StartRoutine(DestroyOnePerFrame());
}

Engine::Routine FallenDetector::DestroyOnePerFrame() {
    // The size is read again on each pass, so props queued during the waits are reached too.
    for (std::size_t i = 0; i < _objectsToDestroy.size(); ++i) {
        co_await Engine::WaitForEndOfFrame();
        if (Engine::GameObject* object = _objectsToDestroy[i].Get())
            Engine::Destroy(object);
    }
    // No wait lies between the last size test and this line, so no newly queued prop is lost.
    // Resetting the handle lets a later sequence start another clean-up.
    _objectsToDestroy.clear();
    _destroying = {};
}

}  // namespace Gulpa

/*
 * Fills a list of hidden copies on Start or on the first request, whichever comes first, and tells
 * free copies from used ones by whether they are active. Entries past amountToPool are extras; the
 * monster sequence event moves them to a second list, which a routine works through frame by
 * frame. The flag _destroying keeps that routine single, and _destroyed keeps its place if it is
 * interrupted.
 */
#include "Kit/Pool/ObjectPool.h"

#include <algorithm>

#include "Engine/Core/Transform.h"
#include "Kit/Events/EventManager.h"

namespace ZarnKit {

void ObjectPool::OnEnable() {
    Events::EventManager::OnCompletedMonsterSequence +=
        Events::Action<>(this, &ObjectPool::DestroyExcessObjects);
}

void ObjectPool::OnDisable() {
    Events::EventManager::OnCompletedMonsterSequence -=
        Events::Action<>(this, &ObjectPool::DestroyExcessObjects);
    // Deactivating the object stopped the routine; the next request starts it again.
    if (!GetGameObject().ActiveInHierarchy())
        _destroying = false;
}

void ObjectPool::Start() {
    if (!_filled)
        Fill();
}

void ObjectPool::Fill() {
    _filled = true;
    pooledObjects.clear();
    for (int i = 0; i < amountToPool; ++i)
        pooledObjects.emplace_back(CreateCopy());
}

Engine::GameObject* ObjectPool::CreateCopy() {
    Engine::GameObject* copy = Engine::Instantiate(objectToPool, ObjectParent);
    copy->SetActive(false);
    return copy;
}

Engine::GameObject* ObjectPool::GetPooledObject() {
    if (!_filled)
        Fill();
    // Bounds the search to the regular copies, also when amountToPool is negative or exceeds the
    // list: with 5 entries and an amount of 3, only entries 0 to 2 are tried.
    const std::size_t regular =
        std::min(pooledObjects.size(), static_cast<std::size_t>(std::max(amountToPool, 0)));
    for (std::size_t i = 0; i < regular; ++i) {
        Engine::GameObject* copy = pooledObjects[i].Get();
        if (!copy) {
            // Someone else destroyed this copy: a fresh one takes its place.
            copy = CreateCopy();
            pooledObjects[i] = copy;
            return copy;
        }
        if (!copy->ActiveInHierarchy())
            return copy;
    }
    Engine::GameObject* extra = CreateCopy();
    pooledObjects.emplace_back(extra);
    return extra;
}

void ObjectPool::DestroyExcessObjects() {
    const std::size_t regular = static_cast<std::size_t>(std::max(amountToPool, 0));
    if (pooledObjects.size() > regular) {
        // The references are copied to the pending list before the erase, which would otherwise
        // lose them.
        _objectsToDestroy.insert(_objectsToDestroy.end(), pooledObjects.begin() + regular,
                                 pooledObjects.end());
        pooledObjects.erase(pooledObjects.begin() + regular, pooledObjects.end());
    }
    // A request while the routine runs only lengthens its list, so each copy is destroyed once.
    if (_destroying)
        return;
    // Set before the start, so that a routine finishing at once, as with an empty list, can clear
    // it without being overruled afterwards.
    _destroying = true;
    if (!StartRoutine(DestroyPending()))
        _destroying = false;  // inactive: nothing was started
}

Engine::Routine ObjectPool::DestroyPending() {
    // The size is read again on each pass and entries are reached by index, because
    // DestroyExcessObjects may append during the wait and reallocate the vector.
    while (_destroyed < _objectsToDestroy.size()) {
        co_await Engine::WaitForEndOfFrame();
        if (Engine::GameObject* copy = _objectsToDestroy[_destroyed].Get())
            Engine::Destroy(copy);
        ++_destroyed;
    }
    _objectsToDestroy.clear();
    _destroyed = 0;
    _destroying = false;
}

}  // namespace ZarnKit

#pragma once
// Copies of one template, made up front and handed out while hidden: a user takes a copy, shows
// it, and gives it back by hiding it. When every regular copy is in use a new, extra copy is made;
// extras are handed out once and destroyed after the next boss fight, one per frame.
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Template.h"

namespace ZarnKit {

class ObjectPool : public Engine::Component {
public:
    // Every copy: the regular ones first (0 .. amountToPool - 1), then the extras in order.
    std::vector<Engine::Ref<Engine::GameObject>> pooledObjects;
    Engine::Template objectToPool;
    int amountToPool = 0;
    // Parent of the copies; nullptr puts them at the scene's top level.
    Engine::Transform* ObjectParent = nullptr;

    // A hidden copy (the first hidden regular one, else a new extra); the caller shows it.
    Engine::GameObject* GetPooledObject();
    // Takes the extras out of the pool and destroys them, one at the end of each frame.
    void DestroyExcessObjects();

    // Extras taken out and not yet destroyed.
    std::size_t PendingDestroyCount() const { return _objectsToDestroy.size() - _destroyed; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void Fill();
    Engine::GameObject* CreateCopy();
    Engine::Routine DestroyPending();

    std::vector<Engine::Ref<Engine::GameObject>> _objectsToDestroy;
    std::size_t _destroyed = 0;  // entries of _objectsToDestroy already destroyed
    bool _filled = false;
    bool _destroying = false;  // the destroying routine runs
};

}  // namespace ZarnKit

#pragma once
// Hands work from an SDK's worker thread to the main thread. Made on the main thread by the
// component that subscribes (it captures the world's main-thread queue and a weak reference to
// the component); copies may then be called from any thread. The work runs at the frame's
// main-thread stage, and only while the component still exists.
#include <functional>
#include <memory>

#include "Engine/Core/Object.h"
#include "Engine/Loop/MainThreadQueue.h"
#include "Engine/Loop/World.h"

namespace Gulpa {

template <class T>
class MainThreadPoster {
public:
    MainThreadPoster() = default;
    explicit MainThreadPoster(T* owner)
        : _queue(Engine::World::Current().SharedMainThread()), _owner(owner) {}

    void operator()(std::function<void(T&)> work) const {
        if (!_queue)
            return;
        _queue->Post([owner = _owner, work = std::move(work)] {
            if (T* alive = owner.Get())
                work(*alive);
        });
    }

private:
    std::shared_ptr<Engine::MainThreadQueue> _queue;
    Engine::Ref<T> _owner;
};

}  // namespace Gulpa

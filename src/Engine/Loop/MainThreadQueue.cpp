/*
 * Gathers work under a mutex; Drain swaps the whole list out and runs it unlocked, so that work
 * may itself post without a deadlock.
 */
#include "Engine/Loop/MainThreadQueue.h"

namespace Engine {

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(_mutex);
    _work.push_back(std::move(work));
}

std::size_t MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(_mutex);
        batch.swap(_work);
    }
    for (auto& work : batch)
        work();
    return batch.size();
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(_mutex);
    return _work.size();
}

}  // namespace Engine

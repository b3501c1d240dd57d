#pragma once
// Work that other threads hand to the main thread. Any thread may Post; the frame loop drains the
// queue once per frame, at its end, in the order the work was posted.
#include <functional>
#include <mutex>
#include <vector>

namespace Engine {

class MainThreadQueue {
public:
    void Post(std::function<void()> work);
    // Runs everything posted before the call; work posted meanwhile waits for the next drain.
    std::size_t Drain();
    std::size_t Pending() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _work;
};

}  // namespace Engine

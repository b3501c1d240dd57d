#pragma once
// Real input and output that cannot be scheduled on a simulated clock (a network request) holds
// the pace: while any hold is alive, World::Step on a simulated clock waits until as much real
// time has passed as it advances the clock, so that whatever would arrive in time on a phone
// arrives in time in a simulated run too. Holds may be taken and dropped on any thread.
#include <atomic>
#include <memory>

namespace Engine {

class RealTimePace {
public:
    bool Held() const { return _holds.load() > 0; }

private:
    friend class RealTimeHold;
    std::atomic<int> _holds{0};
};

// Holds the pace while it lives. Movable, not copyable; an empty hold holds nothing.
class RealTimeHold {
public:
    RealTimeHold() = default;
    explicit RealTimeHold(std::shared_ptr<RealTimePace> pace);
    ~RealTimeHold();
    RealTimeHold(RealTimeHold&& other) noexcept = default;
    RealTimeHold& operator=(RealTimeHold&& other) noexcept;
    RealTimeHold(const RealTimeHold&) = delete;
    RealTimeHold& operator=(const RealTimeHold&) = delete;

    void Release();

private:
    std::shared_ptr<RealTimePace> _pace;
};

}  // namespace Engine

#pragma once
// A countdown in whole seconds run as a routine of a runner component: it ticks at once, then
// once per second of game time, and reports completion the moment it reaches zero (a clock started
// at zero or less completes at once). LevelClock adds the warning of the last five seconds.
#include <functional>

#include "Engine/Core/Component.h"
#include "Engine/Core/Object.h"

namespace Gulpa {

class Clock {
public:
    Clock(Engine::Component& runner, std::function<void()> timerCompleteCallBack,
          std::function<void()> timerTickComplete);
    virtual ~Clock();
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    // Starts the countdown from the remaining time, replacing a running one.
    void StartClock();
    void StopClock();
    void SetTimer(int seconds) { RemainingTime_ = seconds; }
    // Stops and sets the remaining time to 0.
    void ResetTime();
    // Starts the countdown; the argument is not used.
    void StartTimer(int seconds);
    int RemainingTime() const { return RemainingTime_; }
    bool IsRunning() const { return _running; }

protected:
    virtual void ClockTick();

    Engine::Ref<Engine::Component> _runner;
    int RemainingTime_ = 0;
    Engine::RoutineHandle _clockCR;
    std::function<void()> _timerCompleteCallBack;
    std::function<void()> TimerTickComplete_;

private:
    bool _running = false;
    unsigned _run = 0;  // counts starts, so that a start made from a callback wins
    Engine::Routine Countdown();
};

class LevelClock : public Clock {
public:
    static constexpr int kWarningSeconds = 5;

    LevelClock(Engine::Component& runner, std::function<void()> timerCompleteCallBack,
               std::function<void()> timerTickComplete, std::function<void(bool)> warningCallBack);

    bool IsWarningActive() const { return _isWarningActive; }

protected:
    void ClockTick() override;

private:
    bool _isWarningActive = false;
    std::function<void(bool)> _warningCallBack;
};

}  // namespace Gulpa

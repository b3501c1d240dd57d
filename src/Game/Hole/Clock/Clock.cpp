/*
 * Counts whole seconds down in a coroutine that the runner component drives. Starting stops any
 * earlier run, then ticks, waits one second and subtracts one until nothing is left. The level
 * clock hooks into the virtual tick to report changes of its warning state.
 */
#include "Game/Hole/Clock/Clock.h"

namespace Gulpa {

Clock::Clock(Engine::Component& runner, std::function<void()> timerCompleteCallBack,
             std::function<void()> timerTickComplete)
    : _runner(&runner),
      _timerCompleteCallBack(std::move(timerCompleteCallBack)),
      TimerTickComplete_(std::move(timerTickComplete)) {}

Clock::~Clock() {
    StopClock();
}

void Clock::StartClock() {
    StopClock();
    Engine::Component* runner = _runner.Get();
    if (!runner)
        return;
    // If the first step completes and its callback starts the clock again, the inner start raises
    // _run from 1 to 2; the outer call still holds 1 and so leaves the newer handle and flag
    // alone.
    const unsigned run = ++_run;
    _running = true;
    // The routine runs its first step now and may already have completed (or been restarted by
    // the completion callback) when StartRoutine returns.
    const Engine::RoutineHandle handle = runner->StartRoutine(Countdown());
    if (!handle && run == _run)
        _running = false;  // the runner is inactive
    else if (run == _run && _running)
        _clockCR = handle;
}

void Clock::StopClock() {
    if (_clockCR)
        if (Engine::Component* runner = _runner.Get())
            runner->StopRoutine(_clockCR);
    _clockCR = {};
    _running = false;
}

void Clock::ResetTime() {
    StopClock();
    RemainingTime_ = 0;
}

void Clock::StartTimer(int /*seconds*/) {
    StartClock();
}

void Clock::ClockTick() {
    if (TimerTickComplete_)
        TimerTickComplete_();
}

Engine::Routine Clock::Countdown() {
    while (true) {
        ClockTick();
        if (RemainingTime_ <= 0) {
            // Cleared before the callback, so that a clock started from it keeps its own handle
            // and flag.
            _clockCR = {};
            _running = false;
            if (_timerCompleteCallBack)
                _timerCompleteCallBack();
            co_return;
        }
        co_await Engine::WaitForSeconds(1.0);
        // Works on the shared field, so seconds added during the wait count.
        RemainingTime_ -= 1;
    }
}

LevelClock::LevelClock(Engine::Component& runner, std::function<void()> timerCompleteCallBack,
                       std::function<void()> timerTickComplete,
                       std::function<void(bool)> warningCallBack)
    : Clock(runner, std::move(timerCompleteCallBack), std::move(timerTickComplete)),
      _warningCallBack(std::move(warningCallBack)) {}

void LevelClock::ClockTick() {
    Clock::ClockTick();
    // Strictly below 5, so the warning turns on at the tick for 4.
    const bool warning = RemainingTime_ < kWarningSeconds;
    if (warning != _isWarningActive) {
        _isWarningActive = warning;
        if (_warningCallBack)
            _warningCallBack(warning);
    }
}

}  // namespace Gulpa

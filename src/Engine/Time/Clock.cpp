/*
 * Implements real time twice: once from the system's clocks, with sleeping, and once as a stored
 * number of seconds that callers move forwards.
 */
#include "Engine/Time/Clock.h"

#include <thread>

namespace Engine {

SystemClock::SystemClock() : _origin(std::chrono::steady_clock::now()) {}

double SystemClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _origin).count();
}

WallTime SystemClock::WallNow() const {
    return std::chrono::system_clock::now();
}

// A time already reached returns at once, and the sleep may end later than asked.
void SystemClock::WaitUntil(double seconds) {
    const double wait = seconds - Now();
    if (wait > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

SimulatedClock::SimulatedClock(WallTime wallStart) : _wallStart(wallStart) {}

WallTime SimulatedClock::WallNow() const {
    const WallTime wall = _wallStart + std::chrono::duration_cast<WallTime::duration>(
                                           std::chrono::duration<double>(_now));
    // A zero offset means no jump is scheduled. With atSeconds 10 and an offset of 3600, the wall
    // time is unshifted at 9.9 and an hour ahead from 10 on.
    return _jumpOffset.count() != 0 && _now >= _jumpAt ? wall + _jumpOffset : wall;
}

void SimulatedClock::ScheduleWallJump(double atSeconds, std::chrono::seconds offset) {
    _jumpAt = atSeconds;
    _jumpOffset = offset;
}

void SimulatedClock::WaitUntil(double seconds) {
    // Earlier times are ignored, which keeps Now() from going backwards.
    if (seconds > _now)
        _now = seconds;
}

void SimulatedClock::Advance(double seconds) {
    if (seconds > 0)
        _now += seconds;
}

WallTime SimulatedClock::DefaultWallStart() {
    return WallTime(std::chrono::seconds(1767225600));
}

}  // namespace Engine

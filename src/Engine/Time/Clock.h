#pragma once
// The source of real time for the frame loop. The desktop game runs on the system's steady clock;
// tests and headless runs use a simulated clock that only moves when told to.
#include <chrono>

namespace Engine {

using WallTime = std::chrono::system_clock::time_point;

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds of real time since an arbitrary origin; never decreases.
    virtual double Now() const = 0;
    // The local wall clock (date and time).
    virtual WallTime WallNow() const = 0;
    // Lets real time pass until Now() >= seconds (sleeps, or jumps when simulated).
    virtual void WaitUntil(double seconds) = 0;
    virtual bool IsSimulated() const = 0;
};

class SystemClock final : public Clock {
public:
    SystemClock();
    double Now() const override;
    WallTime WallNow() const override;
    void WaitUntil(double seconds) override;
    bool IsSimulated() const override { return false; }

private:
    std::chrono::steady_clock::time_point _origin;
};

// A clock that advances only by Advance/WaitUntil. Its wall clock starts at a given date and moves
// with the simulated real time, so that date-based rules play out in simulated runs.
class SimulatedClock final : public Clock {
public:
    explicit SimulatedClock(WallTime wallStart = DefaultWallStart());
    double Now() const override { return _now; }
    WallTime WallNow() const override;
    void WaitUntil(double seconds) override;
    bool IsSimulated() const override { return true; }

    void Advance(double seconds);
    void SetWallStart(WallTime wallStart) { _wallStart = wallStart; }
    // Sets the wall clock forwards (or, with a negative offset, back) by offset once the simulated
    // real time reaches atSeconds, as a device's clock is set by hand or by the network. Real time
    // itself does not jump. One jump at most; a later call replaces it.
    void ScheduleWallJump(double atSeconds, std::chrono::seconds offset);
    // 2026-01-01 00:00:00 UTC: a fixed start so that simulated runs are repeatable.
    static WallTime DefaultWallStart();

private:
    double _now = 0.0;
    WallTime _wallStart;
    double _jumpAt = 0.0;
    std::chrono::seconds _jumpOffset{0};
};

}  // namespace Engine

#pragma once
// Game time and real time of the running world. Game time advances by each frame's real duration
// times the time scale; real (unscaled) time does not see the time scale. A change of the time
// scale takes effect from the next frame.
#include <cstdint>

namespace Engine {

struct TimeState {
    double GameTime = 0.0;
    double DeltaTime = 0.0;
    double UnscaledTime = 0.0;
    double UnscaledDeltaTime = 0.0;
    double FixedTime = 0.0;
    double FixedDeltaTime = 0.02;
    double FixedAccumulator = 0.0;
    double MaximumDeltaTime = 1.0 / 3.0;  // a longer frame is counted as this long
    double RealtimeSinceStartup = 0.0;
    float TimeScale = 1.f;           // in effect this frame
    float RequestedTimeScale = 1.f;  // takes effect from the next frame
    std::uint64_t FrameCount = 0;
    bool InFixedStep = false;
};

class Time {
public:
    // Seconds of game time at the start of this frame (during a fixed step: of that step).
    static double GameTime();
    // This frame's game-time duration (during a fixed step: the fixed step).
    static float DeltaTime();
    // The same in full precision, for sums that run all day (a float's rounding adds up).
    static double DeltaSeconds();
    static double UnscaledTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float TimeScale();
    static void SetTimeScale(float scale);
    // Real seconds since the world started, read now (not only at the frame start).
    static double RealtimeSinceStartup();
    static std::uint64_t FrameCount();
};

}  // namespace Engine

/*
 * Static access to the time state of the current world, looked up anew on each call. While a fixed
 * step runs, game time and its delta come from the fixed-step fields, so the same calling code
 * works in both kinds of update.
 */
#include "Engine/Time/Time.h"

#include "Engine/Loop/World.h"

namespace Engine {

namespace {
TimeState& State() {
    return World::Current().GetTime();
}
}  // namespace

double Time::GameTime() {
    const TimeState& t = State();
    return t.InFixedStep ? t.FixedTime : t.GameTime;
}

float Time::DeltaTime() {
    const TimeState& t = State();
    return static_cast<float>(t.InFixedStep ? t.FixedDeltaTime : t.DeltaTime);
}

double Time::DeltaSeconds() {
    const TimeState& t = State();
    return t.InFixedStep ? t.FixedDeltaTime : t.DeltaTime;
}

double Time::UnscaledTime() {
    return State().UnscaledTime;
}
float Time::UnscaledDeltaTime() {
    return static_cast<float>(State().UnscaledDeltaTime);
}
float Time::FixedDeltaTime() {
    return static_cast<float>(State().FixedDeltaTime);
}
void Time::SetFixedDeltaTime(float seconds) {
    // Zero and negative steps are ignored and the previous step stays.
    if (seconds > 0.f)
        State().FixedDeltaTime = seconds;
}
float Time::TimeScale() {
    // Returns the last requested scale, which may not be in effect yet this frame.
    return State().RequestedTimeScale;
}
void Time::SetTimeScale(float scale) {
    State().RequestedTimeScale = scale < 0.f ? 0.f : scale;
}

double Time::RealtimeSinceStartup() {
    return World::Current().RealtimeSinceStartup();
}

std::uint64_t Time::FrameCount() {
    return State().FrameCount;
}

}  // namespace Engine

#pragma once
// The device's local date and time as the game sees it: the running world's wall clock (which a
// simulated run moves with simulated time), or the system clock when no world exists.
#include <ctime>
#include <optional>
#include <string_view>

#include "Engine/Time/Clock.h"

namespace Engine {

WallTime WallNow();
// Broken down in the device's time zone.
std::tm LocalTime(WallTime time);

// A UTC time written "2026-01-01T00:00:00Z"; nullopt for any other text.
std::optional<WallTime> ParseUtcTime(std::string_view text);

// Sets a simulated clock's wall clock from the settings "Engine.Clock.WallStart" (a UTC time;
// empty: the fixed default start) and "Engine.Clock.WallJumpAfterSeconds" with
// "Engine.Clock.WallJumpSeconds" (one jump of the wall clock after that much simulated real time;
// none when either is 0). A start that cannot be read is warned about once and the default kept.
void ApplyWallClockSettings(SimulatedClock& clock);

}  // namespace Engine

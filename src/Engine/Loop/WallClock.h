#pragma once
// The device's local date and time as the game sees it: the running world's wall clock (which a
// simulated run moves with simulated time), or the system clock when no world exists.
#include <ctime>

#include "Engine/Time/Clock.h"

namespace Engine {

WallTime WallNow();
// Broken down in the device's time zone.
std::tm LocalTime(WallTime time);

}  // namespace Engine

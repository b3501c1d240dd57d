/*
 * Supplies wall time from the running world or the system, and converts it to local time or from
 * UTC text. ApplyWallClockSettings passes the configured start through ParseUtcTime and hands the
 * result, with an optional jump, to the simulated clock.
 */
#include "Engine/Loop/WallClock.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "Engine/Log/Debug.h"
#include "Engine/Loop/World.h"
#include "Engine/Resources/Settings.h"

namespace Engine {

WallTime WallNow() {
    return World::Exists() ? World::Current().GetClock().WallNow()
                           : std::chrono::system_clock::now();
}

std::tm LocalTime(WallTime time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

std::optional<WallTime> ParseUtcTime(std::string_view text) {
    const std::string copy(text);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, used = 0;
    // %n is reached only after the final Z has matched. "2026-01-01T00:00:00" fills six fields but
    // leaves used at 0 against a length of 19, and text after the Z makes the lengths differ too.
    if (std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ%n", &year, &month, &day, &hour, &minute,
                    &second, &used) != 6 ||
        used != static_cast<int>(copy.size()))
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    const std::time_t t = timegm(&tm);
    // timegm normalises out-of-range fields (31 February): such a text is refused.
    std::tm back{};
    // 2026-02-31 comes back as 3 March: tm_mon is 2 where month - 1 is 1. The comparison uses the
    // parsed numbers because timegm also rewrites tm.
    if (t == static_cast<std::time_t>(-1) || !gmtime_r(&t, &back) || back.tm_year != tm.tm_year ||
        back.tm_mon != month - 1 || back.tm_mday != day || back.tm_hour != hour ||
        back.tm_min != minute || back.tm_sec != second)
        return std::nullopt;
    return std::chrono::system_clock::from_time_t(t);
}

void ApplyWallClockSettings(SimulatedClock& clock) {
    const std::string start = Settings::GetString("Engine.Clock.WallStart", "");
    if (!start.empty()) {
        if (const auto time = ParseUtcTime(start))
            clock.SetWallStart(*time);
        else
            Debug::LogWarning("setting Engine.Clock.WallStart: \"" + start +
                              "\" is not a UTC time like 2026-01-01T00:00:00Z; the simulated "
                              "wall clock starts at 2026-01-01T00:00:00Z");
    }
    const double after = Settings::GetDouble("Engine.Clock.WallJumpAfterSeconds", 0.0);
    const double jump = Settings::GetDouble("Engine.Clock.WallJumpSeconds", 0.0);
    // Jumps are whole seconds: 1.5 becomes 2, -3600 goes back an hour, and 0.4 is ignored.
    // Infinity would pass the size test, hence isfinite before llround.
    if (after > 0.0 && std::isfinite(after) && std::isfinite(jump) && std::abs(jump) >= 1.0)
        clock.ScheduleWallJump(after, std::chrono::seconds(std::llround(jump)));
}

}  // namespace Engine

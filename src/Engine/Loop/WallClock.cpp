#include "Engine/Loop/WallClock.h"

#include "Engine/Loop/World.h"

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

}  // namespace Engine

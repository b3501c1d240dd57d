/*
 * Fetches the current world's shared schedule, or null without a world, which callers must allow
 * for.
 */
#include "Platform/Common/Deliveries.h"

#include "Engine/Loop/World.h"

namespace Platform {

std::shared_ptr<Engine::DeliverySchedule> WorldDeliveries() {
    return Engine::World::Exists() ? Engine::World::Current().SharedDeliveries() : nullptr;
}

}  // namespace Platform

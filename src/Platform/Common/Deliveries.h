#pragma once
// The delivery schedule the stand-ins use by default: the present world's. Main thread only.
#include <memory>

#include "Engine/Loop/DeliverySchedule.h"

namespace Platform {

// The world's schedule, or none when no world exists (a stand-in without a schedule drops its
// events and says so once).
std::shared_ptr<Engine::DeliverySchedule> WorldDeliveries();

}  // namespace Platform

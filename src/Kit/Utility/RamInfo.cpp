/*
 * Reports memory in MB, falling back from the available figure to the total. The division is done
 * in whole numbers before the cast, so 2047 KB gives 1.
 */
#include "Kit/Utility/RamInfo.h"

#include "Engine/Device/Device.h"
#include "Kit/Log/LogSystem.h"

namespace ZarnKit {

float RamInfo::GetAvailableRam() {
    if (const auto kb = Engine::Device::AvailableMemoryKb())
        return static_cast<float>(*kb / 1024);
    Log::LogSystem::Log(Log::LogType::Log, "Could not get Memory Info");
    return RamInMB();
}

float RamInfo::RamInMB() {
    return static_cast<float>(Engine::Device::TotalMemoryMb());
}

}  // namespace ZarnKit

/*
 * Filters and routes log messages: the platform check comes before the type is looked at, so on a
 * mobile platform with the switch off even errors are dropped.
 */
#include "Kit/Log/LogSystem.h"

#include "Engine/Device/Device.h"
#include "Engine/Log/Debug.h"

namespace ZarnKit::Log {

void LogSystem::Log(LogType type, std::string_view message) {
    if (Engine::Device::IsMobilePlatform() && !ShowLogsOnDevice)
        return;
    switch (type) {
        case LogType::Error:
            Engine::Debug::LogError(message);
            break;
        case LogType::Warning:
            Engine::Debug::LogWarning(message);
            break;
        default:
            Engine::Debug::Log(message);
            break;
    }
}

}  // namespace ZarnKit::Log

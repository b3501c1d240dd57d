#pragma once
// The common first step of the start-up components: the remote-configuration service checks (and
// where it can, fixes) its dependencies. When they are available the crash reporter is told to
// report uncaught errors as fatal and onAvailable runs; otherwise the error "Could not resolve
// all Firebase dependencies: " and the status's name is logged and nothing else happens. The
// continuation runs on the main thread and needs nothing of the calling component.
#include <functional>
#include <string>

#include "Platform/RemoteConfig/RemoteConfigService.h"

namespace Gulpa {

void CheckServiceDependencies(std::function<void()> onAvailable = {});

// A wall-clock time as the start-up log lines show it: "2026-01-01 00:00:00" (UTC).
std::string FormatServiceTime(Engine::WallTime time);

// The service's integer value of key narrowed to 32 bits; a value that does not fit is refused
// with one warning naming the key, and fallback is used.
int ServiceInt(std::string_view key, int fallback);

// The log line of how a fetch task ended: "Fetch canceled.", "Fetch encountered an error." or
// "Fetch completed successfully!".
void LogFetchTaskState(Platform::TaskState state);

// Why the last fetch failed: "Fetch throttled until <time>" or "Fetch failed for unknown reason".
void LogFetchFailure(const Platform::ConfigInfo& info);

// "Remote data loaded and ready (last fetch time <time>)." once the fetched values are active.
void LogRemoteDataReady();

inline Platform::RemoteConfigService& Service() {
    return Platform::RemoteConfigService::DefaultInstance();
}

}  // namespace Gulpa

/*
 * Start-up helpers around the remote-configuration service: a dependency check that gates a
 * continuation, an integer read that guards against narrowing, and log lines telling how a fetch
 * went. They keep no state of their own, and the lines that print a time share one UTC formatter.
 */
#include "Startup/ServiceStartup.h"

#include <ctime>
#include <limits>

#include "Analytics/AnalyticsSdks.h"
#include "Engine/Log/Debug.h"
#include "Platform/Analytics/ServiceAnalytics.h"

namespace Gulpa {

void CheckServiceDependencies(std::function<void()> onAvailable) {
    // The callback takes ownership of onAvailable by move, because the status may arrive after
    // this function has returned.
    Service().CheckAndFixDependenciesAsync(
        [onAvailable = std::move(onAvailable)](Platform::DependencyStatus status) {
            if (status != Platform::DependencyStatus::Available) {
                Engine::Debug::LogError("Could not resolve all Firebase dependencies: " +
                                        std::string(Platform::DependencyStatusName(status)));
                return;
            }
            // A missing reporter only skips the flag; the continuation still runs, and runs after
            // the flag is set.
            if (Platform::ServiceAnalytics* crashReporting = Analytics::AnalyticsSdks::Service())
                crashReporting->SetUncaughtErrorsFatal(true);
            if (onAvailable)
                onAvailable();
        });
}

std::string FormatServiceTime(Engine::WallTime time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    // gmtime_r fills the local struct, whereas gmtime would hand out a buffer shared between
    // callers.
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

int ServiceInt(std::string_view key, int fallback) {
    // The value stays 64 bits wide until the range test has passed: 3000000000 exceeds 2147483647
    // and yields fallback, where a bare cast would typically give -1294967296.
    const std::int64_t value = Service().GetValue(key).LongValue();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        Engine::Debug::LogWarning("Remote config: '" + std::string(key) +
                                  "' = " + std::to_string(value) + " does not fit 32 bits; " +
                                  std::to_string(fallback) + " is used");
        return fallback;
    }
    return static_cast<int>(value);
}

void LogFetchTaskState(Platform::TaskState state) {
    switch (state) {
        case Platform::TaskState::Cancelled:
            Engine::Debug::Log("Fetch canceled.");
            break;
        case Platform::TaskState::Faulted:
            Engine::Debug::Log("Fetch encountered an error.");
            break;
        case Platform::TaskState::Completed:
            Engine::Debug::Log("Fetch completed successfully!");
            break;
    }
}

void LogFetchFailure(const Platform::ConfigInfo& info) {
    // A failure reason other than these two logs nothing.
    if (info.LastFetchFailureReason == Platform::FetchFailureReason::Throttled)
        Engine::Debug::Log("Fetch throttled until " + FormatServiceTime(info.ThrottledEndTime));
    else if (info.LastFetchFailureReason == Platform::FetchFailureReason::Error)
        Engine::Debug::Log("Fetch failed for unknown reason");
}

void LogRemoteDataReady() {
    Engine::Debug::Log("Remote data loaded and ready (last fetch time " +
                       FormatServiceTime(Service().Info().FetchTime) + ").");
}

}  // namespace Gulpa

#pragma once
// Stand-in of the remote-configuration service: a dependency check, defaults, fetch settings,
// fetch, activate, the last fetch's status and values by key.
//
// A fetch is an HTTP GET (see HttpFetch) of a flat JSON object (see RemoteConfigDocument) from the
// URL of the setting "Platform.RemoteConfig.Url" (the command line's --remote-config), run on a
// worker thread with the fetch settings' time-out. HTTP 200 with a valid document is a success;
// HTTP 429 is "throttled" until the time of its Retry-After (60 s when it has none), and further
// fetches fail at once as throttled until then; every other outcome (no URL, no answer in time,
// another status, a body that is not a JSON object or is over 1 MiB) is "error". While a request
// is in flight it holds the world's real-time pace (see RealTimePace).
//
// The dependency check answers the setting "Platform.RemoteConfig.Dependencies" ("Available" by
// default; another status name, e.g. "UnavailableMissing", stands in for a device without the
// platform services).
//
// Every operation is called on the main thread, and every continuation runs on the main thread
// (the world's main-thread queue, at the end of a later frame). Fetched and activated values live
// for the run only.
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "Platform/RemoteConfig/RemoteConfigTypes.h"

namespace Platform {

class RemoteConfigService {
public:
    RemoteConfigService();
    // Cancels a fetch in flight (its continuation is dropped) and waits for its worker.
    ~RemoteConfigService();
    RemoteConfigService(const RemoteConfigService&) = delete;
    RemoteConfigService& operator=(const RemoteConfigService&) = delete;

    // The one service of the run.
    static RemoteConfigService& DefaultInstance();
    // A fresh default instance (tests).
    static void ResetDefaultInstance();

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    void SetDefaultsAsync(std::vector<std::pair<std::string, DefaultValue>> defaults,
                          std::function<void()> done);
    // A time-out of 0 counts as 1 ms (libcurl would read 0 as "never").
    void SetConfigSettingsAsync(ConfigSettings settings, std::function<void()> done);
    // Asks the server unless the last successful fetch is younger than the settings' minimum
    // fetch interval (or than cacheExpiration), in which case it succeeds with the values it has.
    void FetchAsync(std::function<void(TaskState)> done);
    void FetchAsync(std::chrono::milliseconds cacheExpiration, std::function<void(TaskState)> done);
    // Makes the fetched values the active ones; true when there were fetched values to activate.
    void ActivateAsync(std::function<void(bool)> done);

    const ConfigInfo& Info() const;
    const ConfigSettings& Settings() const;
    // The active value, else the default, else empty text.
    ConfigValue GetValue(std::string_view key) const;
    bool FetchInFlight() const;

private:
    struct State;
    struct Worker {
        std::thread Thread;
        std::shared_ptr<std::atomic<bool>> Done;
    };

    void StartRequest(const std::string& url, std::function<void(TaskState)> done);
    void PruneWorkers();

    std::shared_ptr<State> _state;
    std::shared_ptr<std::atomic<bool>> _cancel;
    std::vector<Worker> _workers;
};

}  // namespace Platform

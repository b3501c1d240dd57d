#pragma once
// The remote application settings of LoadingController: the service's start-up with the full map
// of remote defaults, the fetch, the sticky A/B-group rule, and the copy kept in the scrambled
// store ("ab_testing_group", "ad_delay" and the flag "HasAppliedFetchedRemoteConfig"), applied to
// Configs::RemoteAppConfigs (loaded here when the registry is still empty).
//
// Every step continues on the main thread whenever the service answers, also after the gameplay
// scene has been loaded: nothing here needs the loading screen.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Platform/RemoteConfig/RemoteConfigTypes.h"

namespace Gulpa {

class RemoteAppConfigStore {
public:
    RemoteAppConfigStore() = delete;

    // Every remote key of RemoteAppConfig with its remote default, in key order (text, 32-bit
    // numbers, switches).
    static const std::vector<std::pair<std::string, Platform::DefaultValue>>& defaults();

    // Dependency check, then InitializeRemoteConfig.
    static void StartService();
    // Defaults, fetch settings (time-out 5000 ms, minimum interval 0), fetch with zero cache
    // expiration, then FetchComplete.
    static void InitializeRemoteConfig();
    static void FetchComplete(Platform::TaskState state);
    static bool ShouldApplyFetchedRemoteConfig();
    static void ApplyFetchedRemoteConfig();
    static void SaveFetchedRemoteConfig(const std::map<std::string, std::string>& texts,
                                        const std::map<std::string, int>& integers,
                                        const std::map<std::string, bool>& switches);
    static void ApplySavedRemoteConfig();

    // The values chosen for saving by the last ApplyFetchedRemoteConfig.
    static inline std::map<std::string, std::string> loadedRemoteConfigStrings;
    static inline std::map<std::string, int> loadedRemoteConfigInts;
    static inline std::map<std::string, bool> loadedRemoteConfigBools;
    static void Reset();
};

}  // namespace Gulpa

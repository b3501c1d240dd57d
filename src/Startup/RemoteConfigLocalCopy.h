#pragma once
// The remote configuration of the loading screen (LoadingViewController): the service's start-up,
// the fetch, and the sticky local copy in the plain preference store from which the RemoteConfig
// settings are loaded. The copy is written once per installation, by the first successful fetch
// or the first offline launch ("AssignLocalDefault" marks it), and only read afterwards.
//
// Every step continues on the main thread whenever the service answers, also after the next scene
// has been loaded: nothing here needs the loading screen.
//
// Where the copy is incomplete or unreadable, LoadLocalConfigs keeps the setting's present value
// (its built-in default): a group that is absent reads as empty and an absent delay or start
// level as 0; an absent "AppOpenAdKey", "local_enable_no_internet" or "local_enable_rateus" keeps
// the setting; a stored text that can't be read keeps it too, with one warning naming the key.
#include <string>
#include <utility>
#include <vector>

#include "Platform/RemoteConfig/RemoteConfigTypes.h"

namespace Gulpa {

class RemoteConfigLocalCopy {
public:
    RemoteConfigLocalCopy() = delete;

    // The defaults registered with the service, in order.
    static std::vector<std::pair<std::string, Platform::DefaultValue>> RemoteDefaults();

    // Dependency check, then InitializeRemoteConfig.
    static void StartService();
    // Online: defaults, fetch settings (time-out 5000 ms, minimum interval 0), fetch, then
    // FetchComplete. Offline: the first-launch copy once, else nothing.
    static void InitializeRemoteConfig();
    static void FetchComplete(Platform::TaskState state);
    static void ApplyFirebaseFetchedData();
    static void MetaFileSyncFailed();
    // Local copy -> RemoteConfig.
    static void LoadLocalConfigs();
};

}  // namespace Gulpa

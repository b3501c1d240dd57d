/*
 * Fetches the remote settings and decides whether this install takes them or stays with the values
 * it saved before. Control runs through a chain of callbacks: StartService,
 * InitializeRemoteConfig, FetchComplete, then ApplyFetchedRemoteConfig or ApplySavedRemoteConfig.
 * Both ends write to the shared Configs::RemoteAppConfigs and leave the "has applied" flag set in
 * the database. That flag and the saved group name are what later runs are judged by.
 */
#include "Startup/RemoteAppConfigStore.h"

#include "Engine/Log/Debug.h"
#include "Game/Configurations/Configs.h"
#include "Game/Configurations/GameConstants.h"
#include "Game/Configurations/RemoteConfigKey.h"
#include "Kit/Database/DatabaseManager.h"
#include "Kit/Events/EventManager.h"
#include "Startup/ServiceStartup.h"

namespace Gulpa {

namespace {

using ZarnKit::Configurations::Configs;
using ZarnKit::Configurations::GameConstants;
using ZarnKit::Configurations::RemoteAppConfig;
using ZarnKit::Configurations::RemoteConfigKey;
using ZarnKit::Database::DatabaseManager;

constexpr std::uint64_t kFetchTimeoutMs = 5000;
constexpr int kRemoteDefaultAdDelay = 60;

// Both apply functions reach the settings through here, because the service may answer before
// anything else has filled the registry.
RemoteAppConfig& Target() {
    if (!Configs::RemoteAppConfigs)
        Configs::LoadConfigs();  // the same shared assets the gameplay scene loads again
    return *Configs::RemoteAppConfigs;
}

// False until one of the apply functions has finished once on this install; saved and fetched
// values both set it.
bool HasApplied() {
    return DatabaseManager::GetBool(GameConstants::HasAppliedFetchedRemoteConfigKey, false);
}

std::string Key(std::string_view key) {
    return std::string(key);
}

}  // namespace

const std::vector<std::pair<std::string, Platform::DefaultValue>>&
RemoteAppConfigStore::defaults() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const auto map = [] {
        std::vector<std::pair<std::string, Platform::DefaultValue>> list;
        for (const auto& [key, value] : RemoteAppConfig::RemoteDefaults()) {
            Platform::DefaultValue v = std::visit(
                [](const auto& x) -> Platform::DefaultValue {
                    using T = std::decay_t<decltype(x)>;
                    // Integers are widened explicitly because the service's default type holds
                    // 64-bit numbers: an int 60 becomes an int64 60. Texts and switches pass
                    // unchanged.
                    if constexpr (std::is_same_v<T, int>)
                        return std::int64_t{x};
                    else
                        return x;
                },
                value);
            list.emplace_back(std::string(key), std::move(v));
        }
        return list;
    }();
    return map;
}

void RemoteAppConfigStore::StartService() {
    CheckServiceDependencies(&InitializeRemoteConfig);
}

void RemoteAppConfigStore::InitializeRemoteConfig() {
    // The calls are nested so that each begins when the one before it has reported back: the
    // defaults and the time-out are in place before the fetch goes out.
    Service().SetDefaultsAsync(defaults(), [] {
        Engine::Debug::Log("RemoteConfig configured and ready!");
        Service().SetConfigSettingsAsync({kFetchTimeoutMs, 0}, [] {
            Service().FetchAsync(std::chrono::milliseconds(0), &FetchComplete);
        });
    });
}

// The task state is just logged; what happens next depends on the service's own last fetch status.
// A pending fetch leaves the settings as they are.
void RemoteAppConfigStore::FetchComplete(Platform::TaskState state) {
    LogFetchTaskState(state);
    const Platform::ConfigInfo& info = Service().Info();
    switch (info.LastFetchStatus) {
        case Platform::FetchStatus::Pending:
            Engine::Debug::Log("Latest Fetch call still pending.");
            return;
        case Platform::FetchStatus::Failure:
            LogFetchFailure(info);
            ApplySavedRemoteConfig();
            return;
        case Platform::FetchStatus::Success:
            // Fetched values become readable through GetValue once activated, so the group is
            // compared inside this callback. The flag it receives is ignored, and the values are
            // applied whether or not it reports a change.
            Service().ActivateAsync([](bool) {
                LogRemoteDataReady();
                // Fired before the settings are written, so a listener called at this moment still
                // reads the earlier ones.
                ZarnKit::Events::EventManager::DoFireGameLoadingCompleteEvent();
                if (ShouldApplyFetchedRemoteConfig())
                    ApplyFetchedRemoteConfig();
                else
                    ApplySavedRemoteConfig();
            });
            return;
    }
}

// Keeps an install in its first group. With "A" saved, a fetched "A" is applied and may bring new
// values, a fetched "B" is refused and the saved values are used, and "default" is accepted.
// Accepting "default" also saves it as the group, so a "B" fetched after that is refused too.
bool RemoteAppConfigStore::ShouldApplyFetchedRemoteConfig() {
    const std::string group = Service().GetValue(RemoteConfigKey::ab_testing_group).StringValue();
    Engine::Debug::Log(" >>>>>>>> AB_Testing = " + group);
    if (!HasApplied() || group == "default")
        return true;
    return group == DatabaseManager::GetString(RemoteConfigKey::ab_testing_group, "");
}

void RemoteAppConfigStore::ApplyFetchedRemoteConfig() {
    // Emptied first so that the save below writes what this fetch delivered and no leftovers of an
    // earlier one.
    loadedRemoteConfigStrings.clear();
    loadedRemoteConfigInts.clear();
    loadedRemoteConfigBools.clear();
    RemoteAppConfig& config = Target();
    config.AbTestingGroup = Service().GetValue(RemoteConfigKey::ab_testing_group).StringValue();
    loadedRemoteConfigStrings[Key(RemoteConfigKey::ab_testing_group)] = config.AbTestingGroup;
    // The group and the ad delay are the two settings taken from the service; the other fields of
    // the config are left untouched.
    config.InterstitialAdDelay = ServiceInt(RemoteConfigKey::ad_delay, kRemoteDefaultAdDelay);
    loadedRemoteConfigInts[Key(RemoteConfigKey::ad_delay)] = config.InterstitialAdDelay;
    SaveFetchedRemoteConfig(loadedRemoteConfigStrings, loadedRemoteConfigInts,
                            loadedRemoteConfigBools);
}

void RemoteAppConfigStore::SaveFetchedRemoteConfig(const std::map<std::string, std::string>& texts,
                                                   const std::map<std::string, int>& integers,
                                                   const std::map<std::string, bool>& switches) {
    for (const auto& [key, value] : texts)
        DatabaseManager::SetString(key, value);
    for (const auto& [key, value] : integers)
        DatabaseManager::SetInt(key, value);
    for (const auto& [key, value] : switches)
        DatabaseManager::SetBool(key, value);
    // Written after the values, so the flag never stands for a copy that has not been stored yet.
    DatabaseManager::SetBool(GameConstants::HasAppliedFetchedRemoteConfigKey, true);
}

void RemoteAppConfigStore::ApplySavedRemoteConfig() {
    RemoteAppConfig& config = Target();
    for (const RemoteAppConfig::FieldInfo& field : RemoteAppConfig::Fields()) {
        // A field without a remote key has nothing in the store and keeps its current value.
        if (field.Key.empty())
            continue;
        // The type held by the field's remote default selects the getter, and the default itself
        // is the fallback. A key that was never saved therefore yields the remote default.
        const RemoteAppConfig::Value stored = std::visit(
            [&](const auto& fallback) -> RemoteAppConfig::Value {
                using T = std::decay_t<decltype(fallback)>;
                if constexpr (std::is_same_v<T, std::string>)
                    return DatabaseManager::GetString(field.Key, fallback);
                else if constexpr (std::is_same_v<T, int>)
                    return DatabaseManager::GetInt(field.Key, fallback);
                else
                    return DatabaseManager::GetBool(field.Key, fallback);
            },
            field.RemoteDefault);
        config.Set(field, stored);
    }
    // A first launch without a usable fetch ties the install to the local default group. From then
    // on a fetched group is applied if it has that same name or is "default".
    if (!HasApplied()) {
        DatabaseManager::SetString(RemoteConfigKey::ab_testing_group,
                                   GameConstants::RC_LocalDefaultGroupName);
        DatabaseManager::SetBool(GameConstants::HasAppliedFetchedRemoteConfigKey, true);
    }
}

// Clears the three in-memory maps; the database and the shared config keep their contents.
void RemoteAppConfigStore::Reset() {
    loadedRemoteConfigStrings.clear();
    loadedRemoteConfigInts.clear();
    loadedRemoteConfigBools.clear();
}

}  // namespace Gulpa

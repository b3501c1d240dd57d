/*
 * Sets the RemoteConfig settings from a copy in the preferences, which is written a single time
 * from the service or from offline defaults. StartService leads to InitializeRemoteConfig, which
 * goes offline at once without internet and otherwise fetches and continues in FetchComplete. The
 * key LOCAL_ASSIGNDEFAULTGROUPKEY marks the copy as written; while it exists, fetched values are
 * not stored. Values reach RemoteConfig through LoadLocalConfigs, so a fetched value takes effect
 * by way of the copy.
 */
#include "Startup/RemoteConfigLocalCopy.h"

#include <optional>

#include "Engine/Log/Debug.h"
#include "Engine/Prefs/Preferences.h"
#include "Engine/Text/Culture.h"
#include "Game/Configurations/GameConstants.h"
#include "Game/Configurations/RemoteConfig.h"
#include "Game/Data/GlobalPrefs.h"
#include "Kit/Utility/Utility.h"
#include "Startup/ServiceStartup.h"

namespace Gulpa {

namespace {

using ZarnKit::Configurations::GameConstants;
using ZarnKit::Configurations::RemoteConfig;
using Prefs = Engine::Preferences;

constexpr std::uint64_t kFetchTimeoutMs = 5000;
// Shared by the service's default map, the fallbacks for fetched numbers and the offline copy, so
// the three cannot drift apart.
constexpr int kDefaultAdDelay = 30;
constexpr int kDefaultAdStartLevel = 1;
// The code tests whether the key exists and does not compare this text.
constexpr std::string_view kAssignedGroup = "local_assigned_group";

void WarnUnreadable(std::string_view key, std::string_view what) {
    Engine::Debug::LogWarning("Local remote config: '" + std::string(key) + "' is not " +
                              std::string(what) + "; the setting keeps its value");
}

// An integer of the copy: absentValue when absent; nullopt (after a warning) when unreadable.
std::optional<int> CopyInt(std::string_view key, int absentValue) {
    if (!Prefs::HasKey(key))
        return absentValue;
    // Parsed with the invariant culture, so the result does not depend on the device's language.
    const auto value = Engine::Culture::Invariant().ParseInt(Prefs::GetString(key, ""));
    if (!value)
        WarnUnreadable(key, "an integer");
    return value;
}

// An absent key leaves the setting alone without a word, and an unreadable one leaves it alone
// with a warning. This differs from CopyInt, where an absent key yields the caller's value.
void LoadBool(std::string_view key, bool& setting) {
    if (!Prefs::HasKey(key))
        return;
    if (const auto value = ZarnKit::Utility::TryToBool(Prefs::GetString(key, "")))
        setting = *value;
    else
        WarnUnreadable(key, "\"true\" or \"false\"");
}

// "start_interval": both parts or neither.
void LoadRateUs(std::string_view key) {
    if (!Prefs::HasKey(key))
        return;
    const std::string text = Prefs::GetString(key, "");
    const auto split = text.find('_');
    const Engine::Culture& invariant = Engine::Culture::Invariant();
    // Splits at the first underscore: "1200_5" gives start 1200 and interval 5, while "1200" has
    // no underscore and gives neither.
    const auto start =
        split == std::string::npos ? std::nullopt : invariant.ParseInt(text.substr(0, split));
    const auto interval =
        split == std::string::npos ? std::nullopt : invariant.ParseInt(text.substr(split + 1));
    // Both parts are parsed before either setting is assigned, so a half-readable text cannot mix
    // a new start level with an old interval.
    if (!start || !interval) {
        WarnUnreadable(key, "a start level and an interval (\"1200_5\")");
        return;
    }
    RemoteConfig::rateus_start_level = *start;
    RemoteConfig::rateus_level_interval = *interval;
}

// Capitalised text for the log; the copy itself stores "true" and "false" in lower case.
std::string BoolText(bool value) {
    return value ? "True" : "False";
}

// Stores the same values as RemoteDefaults, except that the group gets the local default name
// instead of "default". That keeps installs that began offline distinguishable from those the
// service put in "default".
void WriteFirstLaunchOfflineCopy() {
    Prefs::SetString(GameConstants::LOCAL_GROUPNAMEKEY, GameConstants::RC_LocalDefaultGroupName);
    GlobalPrefs::SetPlainInt(GameConstants::LOCAL_INTERADDELAY, kDefaultAdDelay);
    GlobalPrefs::SetPlainInt(GameConstants::LOCAL_ADSTARTLEVEL, kDefaultAdStartLevel);
    Prefs::SetString(GameConstants::LOCAL_ENABLE_APPOPENAD, "true");
    Prefs::SetString(GameConstants::LOCAL_ENABLE_RATEUS, "1200_5");
    Prefs::SetString(GameConstants::LOCAL_ENABLE_NO_INTERNET, "false");
}

void InitializeOffline() {
    if (Prefs::HasKey(GameConstants::LOCAL_ASSIGNDEFAULTGROUPKEY))
        return;  // the built-in defaults stay for this run
    // From here on the copy counts as assigned: a later online run finds this key and keeps the
    // offline values instead of storing the fetched ones.
    Prefs::SetString(GameConstants::LOCAL_ASSIGNDEFAULTGROUPKEY, kAssignedGroup);
    Engine::Debug::Log(">>>AB:LOCAL_ASSIGNDEFAULTGROUPKEY" +
                       Prefs::GetString(GameConstants::LOCAL_ASSIGNDEFAULTGROUPKEY, ""));
    WriteFirstLaunchOfflineCopy();
    // Puts the new copy into effect in this run, for example an ad delay of 30 and a rate-us rule
    // of 1200 and 5.
    RemoteConfigLocalCopy::LoadLocalConfigs();
}

}  // namespace

// The switches are given as text, not as booleans, because the fetched text goes into the copy as
// it is and is read back by LoadBool.
std::vector<std::pair<std::string, Platform::DefaultValue>>
RemoteConfigLocalCopy::RemoteDefaults() {
    return {
        {std::string(GameConstants::ABTESTGROUP), std::string("default")},
        {std::string(GameConstants::INTERSTITIALADDELAY), std::int64_t{kDefaultAdDelay}},
        {std::string(GameConstants::ADSTARTLEVEL), std::int64_t{kDefaultAdStartLevel}},
        {std::string(GameConstants::ENABLE_APPOPEN), std::string("true")},
        {std::string(GameConstants::ENABLE_RATEUS), std::string("1200_5")},
        {std::string(GameConstants::ENABLE_NO_INTERNET), std::string("false")},
    };
}

void RemoteConfigLocalCopy::StartService() {
    CheckServiceDependencies(&InitializeRemoteConfig);
}

void RemoteConfigLocalCopy::InitializeRemoteConfig() {
    auto defaults = RemoteDefaults();
    // Without internet the service is not asked at all, so this run does not wait for a time-out.
    if (!ZarnKit::Utility::IsInternetAvailable()) {
        InitializeOffline();
        return;
    }
    // Each step starts in the callback of the one before it, so the defaults and the time-out are
    // set by the time the fetch is made.
    Service().SetDefaultsAsync(std::move(defaults), [] {
        Engine::Debug::Log("RemoteConfig configured and ready!");
        Service().SetConfigSettingsAsync({kFetchTimeoutMs, 0},
                                         [] { Service().FetchAsync(&FetchComplete); });
    });
}

void RemoteConfigLocalCopy::FetchComplete(Platform::TaskState state) {
    LogFetchTaskState(state);
    const Platform::ConfigInfo& info = Service().Info();
    switch (info.LastFetchStatus) {
        case Platform::FetchStatus::Pending:
            Engine::Debug::Log("Latest Fetch call still pending.");
            return;
        case Platform::FetchStatus::Failure:
            LogFetchFailure(info);
            if (info.LastFetchFailureReason == Platform::FetchFailureReason::Error)
                LoadLocalConfigs();
            // Loads the saved copy whatever the failure reason. The assigned key is not written on
            // this path, so an install without a copy can still take its values from a later
            // successful fetch.
            MetaFileSyncFailed();
            return;
        case Platform::FetchStatus::Success:
            // Activation comes first because the fetched values are read through GetValue in the
            // callback.
            Service().ActivateAsync([](bool) {
                LogRemoteDataReady();
                ApplyFirebaseFetchedData();
            });
            return;
    }
}

void RemoteConfigLocalCopy::ApplyFirebaseFetchedData() {
    // The first successful fetch decides the values for good. If the copy holds a delay of 30 and
    // the service later sends 45, the key is present, the block is skipped and the delay stays 30.
    if (!Prefs::HasKey(GameConstants::LOCAL_ASSIGNDEFAULTGROUPKEY)) {
        const auto text = [](std::string_view key) {
            return Service().GetValue(key).StringValue();
        };
        Prefs::SetString(GameConstants::LOCAL_GROUPNAMEKEY, text(GameConstants::ABTESTGROUP));
        GlobalPrefs::SetPlainInt(GameConstants::LOCAL_INTERADDELAY,
                                 ServiceInt(GameConstants::INTERSTITIALADDELAY, kDefaultAdDelay));
        GlobalPrefs::SetPlainInt(GameConstants::LOCAL_ADSTARTLEVEL,
                                 ServiceInt(GameConstants::ADSTARTLEVEL, kDefaultAdStartLevel));
        Prefs::SetString(GameConstants::LOCAL_ENABLE_APPOPENAD,
                         text(GameConstants::ENABLE_APPOPEN));
        Prefs::SetString(GameConstants::LOCAL_ENABLE_RATEUS, text(GameConstants::ENABLE_RATEUS));
        Prefs::SetString(GameConstants::LOCAL_ENABLE_NO_INTERNET,
                         text(GameConstants::ENABLE_NO_INTERNET));
        // Written last, once every entry of the copy is in place.
        Prefs::SetString(GameConstants::LOCAL_ASSIGNDEFAULTGROUPKEY, kAssignedGroup);
        Engine::Debug::Log(">>> ApplyFirebaseFetchedData");
    }
    // Outside the block, because an install that already has its copy must load it on this path
    // too.
    LoadLocalConfigs();
}

void RemoteConfigLocalCopy::MetaFileSyncFailed() {
    Engine::Debug::Log("MetaFileSyncFailed");
    LoadLocalConfigs();
}

// Safe to repeat, since it reads the copy and changes nothing in it. With no copy at all the group
// becomes empty and both numbers become 0, while the switches and the rate-us pair keep their
// values. A number that is present but unreadable also keeps its setting.
void RemoteConfigLocalCopy::LoadLocalConfigs() {
    RemoteConfig::ab_test_group = Prefs::GetString(GameConstants::LOCAL_GROUPNAMEKEY, "");
    if (const auto delay = CopyInt(GameConstants::LOCAL_INTERADDELAY, 0))
        RemoteConfig::interstitialAdDelay = *delay;
    if (const auto level = CopyInt(GameConstants::LOCAL_ADSTARTLEVEL, 0))
        RemoteConfig::ad_start_level = *level;
    LoadBool(GameConstants::LOCAL_ENABLE_APPOPENAD, RemoteConfig::enableAppOpen);
    LoadBool(GameConstants::LOCAL_ENABLE_NO_INTERNET, RemoteConfig::enable_no_internet);
    LoadRateUs(GameConstants::LOCAL_ENABLE_RATEUS);
    // Booleans are handled apart because std::to_string would print them as 1 or 0.
    const auto value = [](const auto& v) {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, bool>)
            return BoolText(v);
        else
            return std::to_string(v);
    };
    Engine::Debug::Log(
        ">>>>> Remote Configs <<<<<<\nGroupName:                          " +
        RemoteConfig::ab_test_group +
        "\nInterDelay:                         " + value(RemoteConfig::interstitialAdDelay) +
        "\nAdStartLevel:                       " + value(RemoteConfig::ad_start_level) +
        "\nAppOpen:                            " + value(RemoteConfig::enableAppOpen) +
        "\nNoInternet:                         " + value(RemoteConfig::enable_no_internet) +
        "\nRateUsStartLevel & Level Interval: " + value(RemoteConfig::rateus_start_level) + " " +
        value(RemoteConfig::rateus_level_interval));
    // This delay is not part of the copy, so it is logged as RemoteConfig holds it.
    Engine::Debug::Log("QuickInter:   " + value(RemoteConfig::interstitialQuickAdDelay));
}

}  // namespace Gulpa

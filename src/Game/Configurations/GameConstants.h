/*
 * Collects string keys as compile-time constants, so that code writing a value and code reading it
 * use the same spelling. The strings are what counts: changing one cuts the link to values already
 * stored under it, while renaming a constant does not.
 */
#pragma once
// Key names of the local fallback configuration and of stored flags.
#include <string_view>

namespace ZarnKit::Configurations {

class GameConstants {
public:
    // The class serves only as a scope for its constants and cannot be constructed.
    GameConstants() = delete;

    static constexpr std::string_view RC_LocalDefaultGroupName = "local_default";
    static constexpr std::string_view HasAppliedFetchedRemoteConfigKey =
        "HasAppliedFetchedRemoteConfig";
    static constexpr std::string_view AMP_FIRST_SESSION_LOGGED_KEY = "AMP_FIRST_SESSION_LOGGED_KEY";
    static constexpr std::string_view ABTESTGROUP = "ab_test_group";
    // The same string is the remote key of InterstitialAdDelay in the RemoteAppConfig table, so
    // the two have to change together.
    static constexpr std::string_view INTERSTITIALADDELAY = "ad_delay";
    static constexpr std::string_view ADSTARTLEVEL = "ad_start_level";
    static constexpr std::string_view ENABLE_APPOPEN = "enable_appopen";
    static constexpr std::string_view ENABLE_NO_INTERNET = "enable_no_internet";
    static constexpr std::string_view ENABLE_RATEUS = "enable_rateus";
    static constexpr std::string_view LOCAL_GROUPNAMEKEY = "GroupNameKey";
    static constexpr std::string_view LOCAL_ASSIGNDEFAULTGROUPKEY = "AssignLocalDefault";
    // Local keys are spelled independently of the remote ones and cannot be derived from them by
    // adding a prefix.
    static constexpr std::string_view LOCAL_INTERADDELAY = "interstitialAdDelay";
    static constexpr std::string_view LOCAL_ADSTARTLEVEL = "AdStartLevel";
    static constexpr std::string_view LOCAL_ENABLE_APPOPENAD = "AppOpenAdKey";
    static constexpr std::string_view LOCAL_ENABLE_NO_INTERNET = "local_enable_no_internet";
    static constexpr std::string_view LOCAL_ENABLE_RATEUS = "local_enable_rateus";
};

}  // namespace ZarnKit::Configurations

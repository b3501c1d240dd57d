#pragma once
// The remotely tunable settings that advertisement pacing, the rate-us panel, the connectivity
// check and the analytics read. They hold their built-in defaults until the loading sequence
// overwrites them; nothing here is persisted.
#include <string>

namespace ZarnKit::Configurations {

class RemoteConfig {
public:
    RemoteConfig() = delete;

    static inline int interstitialAdDelay = 30;       // seconds
    static inline int interstitialQuickAdDelay = 30;  // seconds
    static inline int ad_start_level = 1;
    static inline std::string ab_test_group = "local_default";
    static inline bool enableAppOpen = true;
    static inline bool enable_no_internet = false;
    static inline int rateus_start_level = 3;
    static inline int rateus_level_interval = 3;

    // Back to the built-in defaults (tests).
    static void Reset();
};

}  // namespace ZarnKit::Configurations

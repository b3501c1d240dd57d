#pragma once
// How many rewarded and interstitial advertisements the player has watched, kept as plain
// integers in the preference store (default 0).
#include <string_view>

namespace Gulpa {

class UserProfileData {
public:
    UserProfileData() = delete;

    static constexpr std::string_view WatchedRewardedCountPrefKey =
        "UserWatchedRewardedCountPrefKey";
    static constexpr std::string_view WatchedInterCountPrefKey = "UserWatchedInterCountPrefKey";

    static int WatchedRewardedCount();
    static void SetWatchedRewardedCount(int count);
    static int WatchedInterCount();
    static void SetWatchedInterCount(int count);
};

}  // namespace Gulpa

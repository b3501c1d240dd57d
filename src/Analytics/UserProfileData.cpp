/*
 * Reads and writes the two advertisement counters directly in GlobalPrefs, without a cached copy;
 * a setter replaces the stored total, so counting one more view means reading, adding and writing
 * back.
 */
#include "Analytics/UserProfileData.h"

#include "Game/Data/GlobalPrefs.h"

namespace Gulpa {

int UserProfileData::WatchedRewardedCount() {
    return GlobalPrefs::GetPlainInt(WatchedRewardedCountPrefKey, 0);
}
void UserProfileData::SetWatchedRewardedCount(int count) {
    GlobalPrefs::SetPlainInt(WatchedRewardedCountPrefKey, count);
}
int UserProfileData::WatchedInterCount() {
    return GlobalPrefs::GetPlainInt(WatchedInterCountPrefKey, 0);
}
void UserProfileData::SetWatchedInterCount(int count) {
    GlobalPrefs::SetPlainInt(WatchedInterCountPrefKey, count);
}

}  // namespace Gulpa

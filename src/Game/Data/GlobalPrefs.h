#pragma once
// A few counters kept unscrambled in the preference store (integers as decimal text), readable by
// any tool that reads the store. A stored text that is not an integer reads as the default, with
// one warning naming the key.
#include <string_view>

namespace Gulpa {

class GlobalPrefs {
public:
    GlobalPrefs() = delete;

    static int AppOpenCount();  // "AppOpenCount", 0
    static void SetAppOpenCount(int count);
    static int LastRateUsLevel();  // "LastRateUsLevel", 0
    static void SetLastRateUsLevel(int level);
    static int CurrentLevel();  // "CurrenctLevel" (sic), 0; nothing writes it
    static int InstallYear();   // "InstallYear", else the current local year; nothing writes it
    static int InstallDay();    // "InstallDay", else the current local day of the year (1-366)

    // A plain integer of the preference store.
    static int GetPlainInt(std::string_view key, int defaultValue);
    static void SetPlainInt(std::string_view key, int value);
};

// The level counted for advertisement pacing: "CURRENT_LEVEL_FOR_ADS", plain, default 1.
class AdsState {
public:
    AdsState() = delete;

    static int CurrentLevelForAds();
    static void SetCurrentLevelForAds(int level);
};

}  // namespace Gulpa

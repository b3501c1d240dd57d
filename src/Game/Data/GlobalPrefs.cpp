/*
 * Stores integers as text in the preference store and reads them back with a default. The named
 * accessors of both classes only add a key and a default to GetPlainInt and SetPlainInt, so the
 * handling of absent or malformed values sits in one place.
 */
#include "Game/Data/GlobalPrefs.h"

#include <chrono>
#include <ctime>
#include <string>

#include "Engine/Log/Debug.h"
#include "Engine/Loop/WallClock.h"
#include "Engine/Loop/World.h"
#include "Engine/Prefs/Preferences.h"
#include "Engine/Text/Culture.h"

namespace Gulpa {

int GlobalPrefs::GetPlainInt(std::string_view key, int defaultValue) {
    // An absent key gives the default silently; only a stored text that fails to parse warns.
    if (!Engine::Preferences::HasKey(key))
        return defaultValue;
    const std::string text = Engine::Preferences::GetString(key, std::string_view{});
    if (const auto value = Engine::Culture::Invariant().ParseInt(text))
        return *value;
    Engine::Debug::LogWarning("GlobalPrefs: the value stored under '" + std::string(key) +
                              "' is not an integer; using the default");
    return defaultValue;
}

void GlobalPrefs::SetPlainInt(std::string_view key, int value) {
    // The invariant culture keeps the text independent of the user's locale, matching the parse in
    // GetPlainInt.
    Engine::Preferences::SetString(key, Engine::Culture::Invariant().FormatInt(value));
}

int GlobalPrefs::AppOpenCount() {
    return GetPlainInt("AppOpenCount", 0);
}
void GlobalPrefs::SetAppOpenCount(int count) {
    SetPlainInt("AppOpenCount", count);
}
int GlobalPrefs::LastRateUsLevel() {
    return GetPlainInt("LastRateUsLevel", 0);
}
void GlobalPrefs::SetLastRateUsLevel(int level) {
    SetPlainInt("LastRateUsLevel", level);
}
int GlobalPrefs::CurrentLevel() {
    return GetPlainInt("CurrenctLevel", 0);
}
int GlobalPrefs::InstallYear() {
    // tm_year counts from 1900. The fallback isn't stored, so without the key the result follows
    // the clock.
    return GetPlainInt("InstallYear", Engine::LocalTime(Engine::WallNow()).tm_year + 1900);
}
int GlobalPrefs::InstallDay() {
    // tm_yday starts at 0, hence 1 for the first day of the year.
    return GetPlainInt("InstallDay", Engine::LocalTime(Engine::WallNow()).tm_yday + 1);
}

int AdsState::CurrentLevelForAds() {
    return GlobalPrefs::GetPlainInt("CURRENT_LEVEL_FOR_ADS", 1);
}
void AdsState::SetCurrentLevelForAds(int level) {
    GlobalPrefs::SetPlainInt("CURRENT_LEVEL_FOR_ADS", level);
}

}  // namespace Gulpa

/*
 * Describes the fields of RemoteAppConfig in one static table and builds generic access on it. A
 * row joins a field's name, its member pointer, its remote key and its remote default, so code can
 * read, write or list fields without naming them. Fields exposes the rows, RemoteDefaults turns
 * them into key and value pairs, and Set and Get follow a row's member pointer into one particular
 * object.
 */
#include "Game/Configurations/RemoteAppConfig.h"

#include <array>

#include "Game/Configurations/RemoteConfigKey.h"

namespace ZarnKit::Configurations {

namespace {

using R = RemoteAppConfig;
using namespace std::string_literals;

// Each default must have the type of its member, since Set does not convert. The s suffix makes a
// literal a std::string, so the Value surely holds text; a bare const char* could also convert to
// bool. An added row needs the 34 raised here and in the table's own type, as surplus rows do not
// compile.
const std::array<R::FieldInfo, 34>& FieldTable() {
    static const std::array<R::FieldInfo, 34> fields = {{
        {"metadata_path", &R::metadata_path, "metadata_path", "MetaData/metaData.csv"s},
        {"AbTestingGroup", &R::AbTestingGroup, "ab_testing_group", ""s},
        {"MinLevelToShowAd", &R::MinLevelToShowAd, "ad_start", 3},
        {"WinStreakStartLevel", &R::WinStreakStartLevel, "streak_level", 0},
        {"InterstitialAdDelay", &R::InterstitialAdDelay, "ad_delay", 60},
        {"MidLevelInterstitialsState", &R::MidLevelInterstitialsState, "mid_level_ad", true},
        {"DailyPuzzleMinLevelRequired", &R::DailyPuzzleMinLevelRequired, "puzzle_level", 8},
        {"ShouldRunBoostTutorialOnUnlock", &R::ShouldRunBoostTutorialOnUnlock, "booster_tut",
         false},
        {"ShouldRunProductionEffects", &R::ShouldRunProductionEffects, "merge_anim", true},
        {"ShouldShowLevelCompleteChestView", &R::ShouldShowLevelCompleteChestView, "new_lvl_comp",
         true},
        {"StarMultiplierViewStartLevel", &R::StarMultiplierViewStartLevel, "mult_lvl_num", 4},
        {"MinLevelToShowInGameSpecialItem", &R::MinLevelToShowInGameSpecialItem, "spcl_itm_lvl", 2},
        {"RateViewStartLevel", &R::RateViewStartLevel, "rate_level", 4},
        {"ShouldUseNewPropPack", &R::ShouldUseNewPropPack, "new_prop_pck", true},
        {"ShouldShowPropCollectionButton", &R::ShouldShowPropCollectionButton, "show_collection",
         false},
        {"HidePropUnlockAndBoosterSelectionScreen", &R::HidePropUnlockAndBoosterSelectionScreen,
         "less_ui", true},
        {"EnableAdmobAds", &R::EnableAdmobAds, "enable_admob", false},
        {"EnableLocalNotifications", &R::EnableLocalNotifications, "enable_notif", false},
        {"EnableSpecialCubes", &R::EnableSpecialCubes, "special_cube", false},
        {"SnapRotPersp", &R::SnapRotPersp, "snap_persp", false},
        {"SnapRotOrtho", &R::SnapRotOrtho, "snap_ortho", false},
        {"TrayAtTop", &R::TrayAtTop, "tray_up", false},
        {"LevelTimer", &R::LevelTimer, "show_timer", false},
        {"RequireInternetAvailability", &R::RequireInternetAvailability, "req_internet", false},
        {"EnableQuickBreakTiers", &R::EnableQuickBreakTiers, "qck_tiers", false},
        {"QuickInterstitialAdDelay", &R::QuickInterstitialAdDelay, "qck_ad_delay", 100},
        {"QuickBreakTierData", &R::QuickBreakTierData, "qck_ad_tiers", "2;2;0.9;0.5"s},
        {"EnableCratesFeature", &R::EnableCratesFeature, "enable_crates", false},
        {"EnablePandaFeature", &R::EnablePandaFeature, "enable_panda", true},
        {"AppOpenAdDelay", &R::AppOpenAdDelay, "", 15},
        {"ShowAppOpenAds", &R::ShowAppOpenAds, "", true},
        {"CameraTransitionsActiveState", &R::CameraTransitionsActiveState, "", true},
        {"ShouldUseNewFile", &R::ShouldUseNewFile, "", false},
        {"EnablePropInCrate", &R::EnablePropInCrate, "", false},
    }};
    return fields;
}

}  // namespace

// The span points into the static table, so it stays valid for the whole run.
std::span<const RemoteAppConfig::FieldInfo> RemoteAppConfig::Fields() {
    return FieldTable();
}

// The order is that of RemoteConfigKey::All and not of the table. A key without a row yields no
// entry, and a key used by two rows would yield two. The list is built on the first call and
// shared afterwards.
const std::vector<std::pair<std::string_view, RemoteAppConfig::Value>>&
RemoteAppConfig::RemoteDefaults() {
    static const auto defaults = [] {
        std::vector<std::pair<std::string_view, Value>> list;
        for (std::string_view key : RemoteConfigKey::All()) {
            if (key == RemoteConfigKey::enable_prop_crate) {
                list.emplace_back(key, false);  // the key exists remotely but sets no field
                continue;
            }
            for (const FieldInfo& field : FieldTable())
                if (field.Key == key)
                    list.emplace_back(key, field.RemoteDefault);
        }
        return list;
    }();
    return defaults;
}

// The value must hold exactly the member's type: the int 1 offered to a bool field gives false and
// leaves the field as it was. A caller that ignores the result will not notice the mismatch.
bool RemoteAppConfig::Set(const FieldInfo& field, const Value& value) {
    return std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(this->*member)>;
            if (const T* v = std::get_if<T>(&value)) {
                this->*member = *v;
                return true;
            }
            return false;
        },
        field.Field);
}

// Returns a copy in the alternative that matches the member's type, so handing it to Set with the
// same row always succeeds.
RemoteAppConfig::Value RemoteAppConfig::Get(const FieldInfo& field) const {
    return std::visit([&](auto member) { return Value(this->*member); }, field.Field);
}

}  // namespace ZarnKit::Configurations

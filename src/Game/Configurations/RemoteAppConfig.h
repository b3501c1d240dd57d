#pragma once
// Remotely tunable application settings (configuration asset "Assets/RemoteAppConfigs"). Fields
// hold their new-asset defaults; Fields() describes each one with the remote configuration key
// that sets it (empty for fields only ever set in the asset) and that key's remote default.
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace ZarnKit::Configurations {

struct RemoteAppConfig {
    std::string metadata_path = "MetaData/metaData.csv";
    std::string AbTestingGroup;
    int MinLevelToShowAd = 1;
    int WinStreakStartLevel = 3;
    int InterstitialAdDelay = 30;
    bool MidLevelInterstitialsState = false;
    int DailyPuzzleMinLevelRequired = 3;
    bool ShouldRunBoostTutorialOnUnlock = false;
    bool ShouldRunProductionEffects = false;
    bool ShouldShowLevelCompleteChestView = false;
    int StarMultiplierViewStartLevel = 3;
    int MinLevelToShowInGameSpecialItem = 1;
    int RateViewStartLevel = 1;
    bool ShouldUseNewPropPack = false;
    bool ShouldShowPropCollectionButton = false;
    bool HidePropUnlockAndBoosterSelectionScreen = true;
    bool EnableAdmobAds = false;
    bool EnableLocalNotifications = false;
    bool EnableSpecialCubes = false;
    bool SnapRotPersp = false;
    bool SnapRotOrtho = false;
    bool TrayAtTop = false;
    bool LevelTimer = true;
    bool RequireInternetAvailability = false;
    bool EnableQuickBreakTiers = false;
    int QuickInterstitialAdDelay = 60;
    std::string QuickBreakTierData = "1;2;0.75;0.5";
    bool EnableCratesFeature = false;
    bool EnablePandaFeature = false;
    int AppOpenAdDelay = 15;
    bool ShowAppOpenAds = true;
    bool CameraTransitionsActiveState = true;
    bool ShouldUseNewFile = false;
    bool EnablePropInCrate = false;

    using Member = std::variant<std::string RemoteAppConfig::*, int RemoteAppConfig::*,
                                bool RemoteAppConfig::*>;
    using Value = std::variant<std::string, int, bool>;

    struct FieldInfo {
        std::string_view Name;
        Member Field;
        std::string_view Key;  // empty: no remote key
        Value RemoteDefault;
    };

    // Every field in declaration order.
    static std::span<const FieldInfo> Fields();
    // Every remote key with its remote default, in the order of RemoteConfigKey::All() (this
    // includes "enable_prop_crate", which sets no field).
    static const std::vector<std::pair<std::string_view, Value>>& RemoteDefaults();

    // Sets the field to value; false when the value's type is not the field's.
    bool Set(const FieldInfo& field, const Value& value);
    Value Get(const FieldInfo& field) const;
};

}  // namespace ZarnKit::Configurations

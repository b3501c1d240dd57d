#pragma once
// The publisher's identifiers of the two ad networks, settings of the build (assets/settings.json
// with overrides). Reading them registers every value as a secret (never logged, never written to
// an event log) and checks its form; a malformed one is reported by its setting's name, without
// its value, and makes that network unavailable: the mediation SDK then fails to initialise, and
// the ad network's loads of that unit fail. Main thread.
#include <string>
#include <string_view>

namespace Platform {

// Forms of the identifiers.
bool IsMediationSdkKey(std::string_view text);      // 86 letters, digits, '_' or '-'
bool IsMediationUnitId(std::string_view text);      // 16 hexadecimal digits
bool IsAdNetworkUnitId(std::string_view text);      // "net-pub-", 16 digits, '/', 10 digits
bool IsConsentTestDeviceId(std::string_view text);  // 32 hexadecimal digits

struct MediationSettings {
    std::string SdkKey;            // "Platform.Mediation.SdkKey"
    std::string InterstitialUnit;  // "Platform.Mediation.InterstitialUnit"
    std::string RewardedUnit;      // "Platform.Mediation.RewardedUnit"
    std::string BannerUnit;        // "Platform.Mediation.BannerUnit"
    bool Valid = false;            // every one is well formed
};

struct AdNetworkSettings {
    std::string BannerUnit;        // "Platform.AdNetwork.BannerUnit"
    std::string InterstitialUnit;  // "Platform.AdNetwork.InterstitialUnit"
    std::string RewardedUnit;      // "Platform.AdNetwork.RewardedUnit"
    std::string AppOpenUnit;       // "Platform.AdNetwork.AppOpenUnit"
    std::string MRecUnit;          // "Platform.AdNetwork.MRecUnit" (may be empty: no such unit)
    std::string TestDeviceId;      // "Platform.AdNetwork.TestDeviceId"
    bool Valid = false;
};

MediationSettings ReadMediationSettings();
AdNetworkSettings ReadAdNetworkSettings();

}  // namespace Platform

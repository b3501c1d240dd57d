/*
 * Reads the identifiers of both ad networks from the settings and checks their form. Each value
 * passes through ReadId, which registers it as a secret, tests it with one of the public form
 * checks and warns by setting name alone. The two Read functions combine the results into Valid,
 * so one bad identifier makes the whole set invalid while the values read stay in the struct.
 */
#include "Platform/Ads/AdSettings.h"

#include <algorithm>
#include <cctype>

#include "Engine/Log/Debug.h"
#include "Engine/Resources/Settings.h"
#include "Platform/Common/Secrets.h"

namespace Platform {

namespace {

bool AllOf(std::string_view text, int (*is)(int)) {
    // The character functions are undefined for negative values, which a plain char can hold,
    // hence the cast. Empty text passes; the callers rule it out by testing the length.
    return std::all_of(text.begin(), text.end(),
                       [is](char c) { return is(static_cast<unsigned char>(c)) != 0; });
}

bool IsHex(std::string_view text, std::size_t length) {
    return text.size() == length && AllOf(text, std::isxdigit);
}

bool IsDigits(std::string_view text, std::size_t length) {
    return text.size() == length && AllOf(text, std::isdigit);
}

// Reads one identifier; false (with one warning naming the setting) when it is malformed.
bool ReadId(std::string_view key, std::string& out, bool (*wellFormed)(std::string_view),
            std::string_view form, std::string_view network, bool mayBeEmpty = false) {
    out = Engine::Settings::GetString(key, "");
    // Registered before the form is checked, so a malformed value is covered as well.
    Secrets::Register(out);
    // An empty value passes only for a setting marked optional; otherwise it fails its form check
    // and is reported as missing.
    if ((mayBeEmpty && out.empty()) || wellFormed(out))
        return true;
    Engine::Debug::LogWarning(
        "Setting '" + std::string(key) + "' is " + (out.empty() ? "missing" : "malformed") +
        " (expected " + std::string(form) + "); the " + std::string(network) + " is unavailable");
    return false;
}

}  // namespace

bool IsMediationSdkKey(std::string_view text) {
    return text.size() == 86 && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
           });
}

bool IsMediationUnitId(std::string_view text) {
    return IsHex(text, 16);
}

bool IsAdNetworkUnitId(std::string_view text) {
    constexpr std::string_view prefix = "net-pub-";
    if (!text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    // 27 is 16 digits, the slash and 10 digits. The size is tested first, so index 16 and the
    // substring from 17 exist when they are read.
    return text.size() == 27 && IsDigits(text.substr(0, 16), 16) && text[16] == '/' &&
           IsDigits(text.substr(17), 10);
}

bool IsConsentTestDeviceId(std::string_view text) {
    return IsHex(text, 32);
}

MediationSettings ReadMediationSettings() {
    constexpr std::string_view net = "mediation network";
    constexpr std::string_view unit = "16 hexadecimal digits";
    MediationSettings s;
    bool ok = ReadId("Platform.Mediation.SdkKey", s.SdkKey, IsMediationSdkKey,
                     "86 letters, digits, '_' or '-'", net);
    // Uses &= rather than &&, which would stop at the first failure: every setting is still read,
    // registered and reported in one pass.
    ok &= ReadId("Platform.Mediation.InterstitialUnit", s.InterstitialUnit, IsMediationUnitId, unit,
                 net);
    ok &= ReadId("Platform.Mediation.RewardedUnit", s.RewardedUnit, IsMediationUnitId, unit, net);
    ok &= ReadId("Platform.Mediation.BannerUnit", s.BannerUnit, IsMediationUnitId, unit, net);
    s.Valid = ok;
    return s;
}

AdNetworkSettings ReadAdNetworkSettings() {
    constexpr std::string_view net = "ad network";
    constexpr std::string_view unit = "\"net-pub-\", 16 digits, '/' and 10 digits";
    AdNetworkSettings s;
    bool ok = ReadId("Platform.AdNetwork.BannerUnit", s.BannerUnit, IsAdNetworkUnitId, unit, net);
    ok &= ReadId("Platform.AdNetwork.InterstitialUnit", s.InterstitialUnit, IsAdNetworkUnitId, unit,
                 net);
    ok &= ReadId("Platform.AdNetwork.RewardedUnit", s.RewardedUnit, IsAdNetworkUnitId, unit, net);
    ok &= ReadId("Platform.AdNetwork.AppOpenUnit", s.AppOpenUnit, IsAdNetworkUnitId, unit, net);
    // The only optional identifier: left empty, it gives no warning and does not affect Valid, but
    // a malformed one does.
    ok &= ReadId("Platform.AdNetwork.MRecUnit", s.MRecUnit, IsAdNetworkUnitId, unit, net, true);
    // The test device counts towards Valid too, so leaving it out makes the set invalid even when
    // every unit is well formed.
    ok &= ReadId("Platform.AdNetwork.TestDeviceId", s.TestDeviceId, IsConsentTestDeviceId,
                 "32 hexadecimal digits", net);
    s.Valid = ok;
    return s;
}

}  // namespace Platform

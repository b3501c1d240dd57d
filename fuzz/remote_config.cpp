// The remote-configuration response body, parsed against the defaults the game registers (its
// string, integer and switch keys); every value read back as the game reads it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "Platform/RemoteConfig/RemoteConfigDocument.h"
#include "Startup/RemoteAppConfigStore.h"
#include "Startup/RemoteConfigLocalCopy.h"

namespace {

using Defaults = std::map<std::string, Platform::DefaultValue, std::less<>>;

Defaults GameDefaults() {
    Defaults defaults;
    for (auto& [key, value] : Gulpa::RemoteConfigLocalCopy::RemoteDefaults())
        defaults.emplace(key, value);
    for (const auto& [key, value] : Gulpa::RemoteAppConfigStore::defaults())
        defaults.emplace(key, value);
    return defaults;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    GulpaFuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Defaults defaults = GameDefaults();
    const auto values =
        Platform::ParseRemoteConfigDocument(GulpaFuzz::AsText(data, size), defaults);
    if (!values)
        return 0;
    for (const auto& [key, text] : *values)
        Platform::ConfigValue(key, text, Platform::ValueSource::RemoteValue).LongValue();
    return 0;
}

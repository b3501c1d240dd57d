#pragma once
// The remote configuration as the server sends it: one flat JSON object, each key mapped to a
// string, a number or a bool. Values are kept as text, as the service hands them out.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/RemoteConfig/RemoteConfigTypes.h"

namespace Platform {

// Bodies above this size are refused without being parsed.
inline constexpr std::size_t kMaxRemoteConfigBytes = 1024 * 1024;

// The values of body. A key that has a default must carry that default's type (string, integer or
// bool); a key without one may carry any of the three (a number as its JSON text). A value of the
// wrong type, or a null, array or object, is left out with one warning naming the key, so that
// the key keeps its default. A body that is not a JSON object gives nullopt, with one warning.
std::optional<std::map<std::string, std::string>> ParseRemoteConfigDocument(
    std::string_view body, const std::map<std::string, DefaultValue, std::less<>>& defaults);

// The text the service keeps for a default ("true"/"false" for a switch).
std::string DefaultText(const DefaultValue& value);

}  // namespace Platform

/*
 * Converts dependency statuses to and from their names and reads configuration text as integers.
 * Both name lookups walk kStatusNames, so the two directions agree. A status without a row there
 * would print as "UnavailableOther" and could not be parsed.
 */
#include "Platform/RemoteConfig/RemoteConfigTypes.h"

#include <array>
#include <charconv>
#include <utility>

#include "Engine/Log/Debug.h"

namespace Platform {

namespace {

constexpr std::array<std::pair<DependencyStatus, std::string_view>, 8> kStatusNames = {{
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
}};

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    for (const auto& [s, name] : kStatusNames)
        if (s == status)
            return name;
    return "UnavailableOther";
}

// The match is exact, including case: "available" gives nullopt.
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name) {
    for (const auto& [s, n] : kStatusNames)
        if (n == name)
            return s;
    return std::nullopt;
}

std::int64_t ConfigValue::LongValue() const {
    std::int64_t value = 0;
    const char* end = _text.data() + _text.size();
    const auto [ptr, ec] = std::from_chars(_text.data(), end, value);
    // The whole text must be used up: "42" passes, "42x" stops early and "9223372036854775808"
    // overflows. from_chars takes no leading space or plus sign, so "+5" reads as 0 too.
    if (_text.empty() || ec != std::errc() || ptr != end) {
        Engine::Debug::LogWarning("Remote config: the value of '" + _key +
                                  "' is not an integer; read as 0");
        return 0;
    }
    return value;
}

}  // namespace Platform

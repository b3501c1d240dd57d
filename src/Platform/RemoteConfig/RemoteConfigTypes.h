#pragma once
// What the remote-configuration service answers: the dependency check's status, the state of a
// finished task, the last fetch's status and failure reason, the fetch settings, and one value.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "Engine/Time/Clock.h"

namespace Platform {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther
};
std::string_view DependencyStatusName(DependencyStatus status);  // "Available", ...
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name);

enum class TaskState { Completed, Faulted, Cancelled };
enum class FetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct ConfigSettings {
    std::uint64_t FetchTimeoutInMilliseconds = 60000;
    std::uint64_t MinimumFetchInternalInMilliseconds = 12ull * 60 * 60 * 1000;
};

struct ConfigInfo {
    FetchStatus LastFetchStatus = FetchStatus::Pending;
    FetchFailureReason LastFetchFailureReason = FetchFailureReason::Invalid;
    Engine::WallTime ThrottledEndTime{};
    Engine::WallTime FetchTime{};  // of the last successful fetch
};

// A default: text, a 64-bit integer or a switch.
using DefaultValue = std::variant<std::string, std::int64_t, bool>;

enum class ValueSource { StaticValue, DefaultValue, RemoteValue };

// One value as the service keeps it: text, read as text or as an integer.
class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(std::string key, std::string text, ValueSource source)
        : _key(std::move(key)), _text(std::move(text)), _source(source) {}

    const std::string& StringValue() const { return _text; }
    // The text as a 64-bit integer; text that is not one reads as 0, with one warning naming the
    // key.
    std::int64_t LongValue() const;
    ValueSource Source() const { return _source; }

private:
    std::string _key;
    std::string _text;
    ValueSource _source = ValueSource::StaticValue;
};

}  // namespace Platform

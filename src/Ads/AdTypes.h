#pragma once
// The small types that the advertisement and analytics code share: where an interstitial is asked
// for, the format of a paid impression, and the impression record handed to revenue reporting.
// The value names are sent to the networks and to analytics as they are spelled here.
#include <cstdint>
#include <string>

#include "Kit/Types/SharedTypes.h"

namespace Gulpa {

// Where an interstitial is requested; the name is the placement string.
enum class AdsPlacement : std::int32_t {
    level_complete = 0,
    level_restart = 1,
    level_fail = 2,
    monster_fight = 3,
};

// The format of an impression, reported with its revenue.
enum class AdFormat : std::int32_t {
    Banner = 0,
    MREC = 1,
    Interstitial = 2,
    Rewarded = 3,
    AppOpen = 4
};

// The value's name ("monster_fight", "AppOpen"); a value outside the enumeration gives its number.
std::string ToString(AdsPlacement value);
std::string ToString(AdFormat value);

// The unit that served an impression and its format.
struct AdImpressionData {
    AdImpressionData() = default;
    AdImpressionData(std::string adUnit, AdFormat format)
        : AdUnit(std::move(adUnit)), Format(format) {}

    std::string AdUnit;
    AdFormat Format = AdFormat::Banner;
};

}  // namespace Gulpa

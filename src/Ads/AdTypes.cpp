/*
 * Turns each of two enumerations into text through a switch whose cases return a fixed name.
 */
#include "Ads/AdTypes.h"

namespace Gulpa {

std::string ToString(AdsPlacement value) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a new one; unnamed here, a placement of 4 would come out as "4".
    switch (value) {
        case AdsPlacement::level_complete:
            return "level_complete";
        case AdsPlacement::level_restart:
            return "level_restart";
        case AdsPlacement::level_fail:
            return "level_fail";
        case AdsPlacement::monster_fight:
            return "monster_fight";
    }
    return std::to_string(static_cast<std::int32_t>(value));
}

std::string ToString(AdFormat value) {
    switch (value) {
        case AdFormat::Banner:
            return "Banner";
        case AdFormat::MREC:
            return "MREC";
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::Rewarded:
            return "Rewarded";
        case AdFormat::AppOpen:
            return "AppOpen";
    }
    return std::to_string(static_cast<std::int32_t>(value));
}

}  // namespace Gulpa

#pragma once
// The designer data of the multiplier dial, read from a JSON asset:
//
//   { "SpinDuration": 3, "SpinZones": [360, 330, 290, 250, 210, 170], "Multipliers": [2, 3, 5, 3,
//   2] }
//
// Faults are logged once per read with the asset's file and field, and fall back so that the
// dial still works: a zone table with fewer than 2 boundaries, a malformed boundary or boundaries
// that do not descend is dropped (every angle then takes the last multiplier); zones that leave
// part of the swing uncovered, or more zones than multipliers, are kept (those angles take the
// last multiplier); no multipliers at all give multiplier 1; a missing or non-positive
// SpinDuration gives 3 s.
#include <string_view>
#include <vector>

namespace Gulpa {

class MultiplierSpinnerView;

inline constexpr std::string_view kSpinnerSettingsAsset = "Assets/MultiplierSpinner";

struct SpinnerSettings {
    static constexpr float kDefaultSpinDuration = 3.f;

    float SpinDuration = kDefaultSpinDuration;
    std::vector<float> SpinZones;
    std::vector<int> Multipliers;

    void ApplyTo(MultiplierSpinnerView& spinner) const;
};

SpinnerSettings ReadSpinnerSettings(std::string_view resourcePath = kSpinnerSettingsAsset);

}  // namespace Gulpa

#pragma once
// Stand-in of the haptics library: playing a preset does nothing on a desktop but is recorded
// (and logged at log level) so that tests and users can see it. Global state: Reset() between
// tests. Thread-safe.
#include <string_view>
#include <vector>

namespace Platform {

enum class HapticPreset {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact
};

std::string_view HapticPresetName(HapticPreset preset);  // "Selection", "Success", ...

class Haptics {
public:
    static void Play(HapticPreset preset);
    // Every preset played since the last Reset, in order.
    static std::vector<HapticPreset> Played();
    static void Reset();
};

}  // namespace Platform

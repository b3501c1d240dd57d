/*
 * Appends each requested preset to one process-wide list and logs its name. A function-local
 * static holds the list with its mutex, so both exist from first use. Played returns a copy, which
 * later calls to Play or Reset leave unchanged.
 */
#include "Platform/Haptics/Haptics.h"

#include <mutex>
#include <string>

#include "Engine/Log/Debug.h"

namespace Platform {

namespace {

struct Record {
    std::mutex mutex;
    std::vector<HapticPreset> played;
};

Record& State() {
    static Record record;
    return record;
}

}  // namespace

std::string_view HapticPresetName(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection:
            return "Selection";
        case HapticPreset::Success:
            return "Success";
        case HapticPreset::Warning:
            return "Warning";
        case HapticPreset::Failure:
            return "Failure";
        case HapticPreset::LightImpact:
            return "LightImpact";
        case HapticPreset::MediumImpact:
            return "MediumImpact";
        case HapticPreset::HeavyImpact:
            return "HeavyImpact";
        case HapticPreset::RigidImpact:
            return "RigidImpact";
        case HapticPreset::SoftImpact:
            return "SoftImpact";
    }
    // Reached only by a value outside the enumerators, since the switch names each of them.
    return "Selection";
}

void Haptics::Play(HapticPreset preset) {
    {
        // The lock covers just the append; the log call follows the block, so slow logging does
        // not hold up other threads here.
        std::lock_guard lock(State().mutex);
        State().played.push_back(preset);
    }
    Engine::Debug::Log("Haptics: " + std::string(HapticPresetName(preset)));
}

std::vector<HapticPreset> Haptics::Played() {
    std::lock_guard lock(State().mutex);
    return State().played;
}

void Haptics::Reset() {
    std::lock_guard lock(State().mutex);
    State().played.clear();
}

}  // namespace Platform

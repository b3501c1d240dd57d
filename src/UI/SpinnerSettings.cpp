/*
 * Turns the dial's JSON asset into settings the view can use, falling back field by field instead
 * of failing. The reader loads the document, checks its keys, then reads the duration, the zones
 * and the multipliers, in that order because the multiplier check counts the zones already stored.
 * A list is either taken whole or left empty, and coverage or count problems are only logged.
 * ApplyTo then hands the result to a view.
 */
#include "UI/SpinnerSettings.h"

#include <optional>
#include <string>

#include "Engine/Text/Culture.h"
#include "Game/Data/AssetDocument.h"
#include "Game/Data/JsonReader.h"
#include "UI/MultiplierSpinnerView.h"

namespace Gulpa {

namespace {

using Json = nlohmann::json;

// The needle's angles over one swing: 360 - r for r = 1 ... 180 (r = 0 reads as 0).
constexpr float kSwingLowest = 360.f - MultiplierSpinnerView::kSwingDegrees;
constexpr float kSwingHighest = 359.f;

// Log text uses the invariant culture, so a boundary such as 212.5 is written the same way
// whatever language the device runs in.
std::string Degrees(float value) {
    return Engine::Culture::Invariant().FormatFloat(value);
}

// Returns nullopt when the key, the array or a single element is bad. An empty array is a valid
// result, so the callers' own checks still report it.
template <class T, class Read>
std::optional<std::vector<T>> ReadList(JsonReader& reader, const Json& root, const char* key,
                                       Read read) {
    const std::string path = JsonReader::Join("", key);
    const Json* list = reader.Member(root, "", key, true);
    if (!list || !reader.ExpectArray(*list, path))
        return std::nullopt;
    std::vector<T> values;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::optional<T> value = read((*list)[i], JsonReader::Join(path, i));
        // One bad element rejects the list: skipping it would shift the later entries, and zones
        // and multipliers are matched by position.
        if (!value)
            return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

// False (after an error) when the boundaries cannot form zones.
bool ZonesAreUsable(JsonReader& reader, const std::vector<float>& zones) {
    if (zones.size() < 2) {
        reader.Error("/SpinZones", "needs at least 2 boundaries, has " +
                                       std::to_string(zones.size()) +
                                       "; every angle takes the last multiplier");
        return false;
    }
    for (std::size_t i = 1; i < zones.size(); ++i) {
        // Equal neighbours fail as well: 360, 330, 330 stops at index 2, since a zone between
        // equal boundaries would hold no angle.
        if (zones[i] < zones[i - 1])
            continue;
        reader.Error(JsonReader::Join("/SpinZones", i),
                     Degrees(zones[i]) + " is not below the boundary before it (" +
                         Degrees(zones[i - 1]) +
                         "); the zones must descend, so they are dropped and every angle takes "
                         "the last multiplier");
        return false;
    }
    return true;
}

// Expects at least two descending boundaries, so front is the highest and back the lowest. The
// table 360 ... 170 passes, as 360 >= 359 and 170 < 180; one ending at exactly 180 is reported,
// because its lower end is exclusive.
void CheckCoverage(JsonReader& reader, const std::vector<float>& zones) {
    if (zones.front() >= kSwingHighest && zones.back() < kSwingLowest)
        return;
    reader.Error("/SpinZones", "the zones cover " + Degrees(zones.back()) + " to " +
                                   Degrees(zones.front()) +
                                   " degrees, but the needle swings over " + Degrees(kSwingLowest) +
                                   " to " + Degrees(kSwingHighest) +
                                   " (the zone range is exclusive below); angles outside the "
                                   "zones take the last multiplier");
}

void CheckMultipliers(JsonReader& reader, const SpinnerSettings& settings) {
    // Six boundaries make five zones. The empty case is handled apart because 0 - 1 would wrap
    // around to a huge unsigned count.
    const std::size_t zones = settings.SpinZones.empty() ? 0 : settings.SpinZones.size() - 1;
    if (settings.Multipliers.empty()) {
        reader.Error("/Multipliers", "has no multiplier; the dial multiplies by 1");
        return;
    }
    if (settings.Multipliers.size() < zones)
        reader.Error("/Multipliers", "has " + std::to_string(settings.Multipliers.size()) +
                                         " multipliers for " + std::to_string(zones) +
                                         " zones; the zones without one take the last multiplier");
}

}  // namespace

void SpinnerSettings::ApplyTo(MultiplierSpinnerView& spinner) const {
    spinner.SpinDuration = SpinDuration;
    spinner.SpinZones = SpinZones;
    spinner.Multipliers = Multipliers;
}

SpinnerSettings ReadSpinnerSettings(std::string_view resourcePath) {
    SpinnerSettings settings;
    auto document = LoadAssetDocument(resourcePath);
    // Without a document the caller gets the defaults: 3 s and two empty lists.
    if (!document)
        return settings;
    JsonReader reader(document->File);
    const Json& root = document->Json;
    if (!reader.ExpectObject(root, ""))
        return settings;
    reader.CheckKeys(root, "", {"SpinDuration", "SpinZones", "Multipliers"});
    settings.SpinDuration =
        reader.Float(root, "", "SpinDuration", SpinnerSettings::kDefaultSpinDuration, 0.01f);
    const auto zones = ReadList<float>(
        reader, root, "SpinZones",
        [&](const Json& v, const std::string& path) { return reader.Float(v, path); });
    if (zones && ZonesAreUsable(reader, *zones)) {
        settings.SpinZones = *zones;
        CheckCoverage(reader, settings.SpinZones);
    }
    const auto multipliers =
        ReadList<int>(reader, root, "Multipliers",
                      [&](const Json& v, const std::string& path) { return reader.Int(v, path); });
    if (multipliers) {
        settings.Multipliers = *multipliers;
        CheckMultipliers(reader, settings);
    }
    return settings;
}

}  // namespace Gulpa

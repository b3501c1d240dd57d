#pragma once
// A JSON asset read from the built-in resources, with the name of its file for diagnostics.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Gulpa {

struct AssetDocument {
    nlohmann::json Json;
    std::string File;  // the file below the assets folder, e.g. "Levels/Level_03.json"
};

// The parsed asset. A missing or unreadable asset is logged as an error naming it (and, for a
// parse error, the line and column) and gives nullopt.
std::optional<AssetDocument> LoadAssetDocument(std::string_view resourcePath);

}  // namespace Gulpa

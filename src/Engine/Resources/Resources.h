#pragma once
// Built-in resources, read by path below the assets folder. A path may leave out the file's
// extension ("Files/MetaSheet" finds Files/MetaSheet.csv); ".csv", ".txt" and ".json" are tried.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

class Resources {
public:
    static std::optional<std::filesystem::path> Resolve(std::string_view path);
    // The file's text, or nullopt when there is no such resource.
    static std::optional<std::string> LoadText(std::string_view path);
    // The parsed document; nullopt (and one error line naming file, line and column) when the
    // resource is missing or not valid JSON.
    static std::optional<nlohmann::json> LoadJson(std::string_view path);

    static const std::filesystem::path& Root();
    static void SetRoot(std::filesystem::path root);
    static void Reset();  // back to the built-in assets folder
};

// The line and column (both from 1) of a byte offset in text.
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t offset);

}  // namespace Engine

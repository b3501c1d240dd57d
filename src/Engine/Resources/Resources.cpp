/*
 * Maps resource paths to files below one process-wide root folder and reads them as text or JSON.
 * LoadText and LoadJson both go through Resolve, so the path rules live in one place, and a
 * changed root applies from the next call.
 */
#include "Engine/Resources/Resources.h"

#include <fstream>
#include <sstream>

#include "Engine/Log/Debug.h"
#include "Engine/Resources/JsonText.h"

namespace Engine {

namespace {

std::filesystem::path& RootPath() {
    static std::filesystem::path root = GULPA_ASSETS_DIR;
    return root;
}

}  // namespace

const std::filesystem::path& Resources::Root() {
    return RootPath();
}
void Resources::SetRoot(std::filesystem::path root) {
    RootPath() = std::move(root);
}
void Resources::Reset() {
    RootPath() = GULPA_ASSETS_DIR;
}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view path) {
    const std::filesystem::path relative(path);
    // Normalizing first catches climbs hidden inside a path: "a/../../b" becomes "../b" and is
    // refused, while "a/../b" becomes "b" and passes.
    if (relative.is_absolute() || relative.lexically_normal().string().starts_with(".."))
        return std::nullopt;  // resources never leave the assets folder
    const std::filesystem::path base = Root() / relative;
    // With an error code, a failed file query counts as not found instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(base, ec))
        return base;
    for (const char* ext : {".csv", ".txt", ".json"}) {
        std::filesystem::path candidate = base;
        // Appends to the name rather than replacing an extension, so "a.b" is tried as "a.b.csv".
        // The exact name wins over these, and .csv over .txt and .json.
        candidate += ext;
        if (std::filesystem::is_regular_file(candidate, ec))
            return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    const auto file = Resolve(path);
    if (!file)
        return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view path) {
    const auto file = Resolve(path);
    const auto text = LoadText(path);
    if (!file || !text) {
        Debug::LogError("Resource '" + std::string(path) + "' not found in " + Root().string());
        return std::nullopt;
    }
    JsonFault fault;
    auto json = ParseJson(*text, fault);
    if (!json)
        Debug::LogError(file->string() + ":" + std::to_string(fault.Line) + ":" +
                        std::to_string(fault.Column) + ": expected valid JSON (" + fault.What +
                        ")");
    return json;
}

std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t offset) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

}  // namespace Engine

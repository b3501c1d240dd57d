/*
 * Turns a resource path into parsed JSON plus a short file name for messages. Resolving comes
 * before parsing, so a missing file gets its own error.
 */
#include "Game/Data/AssetDocument.h"

#include "Engine/Log/Debug.h"
#include "Engine/Resources/Resources.h"

namespace Gulpa {

std::optional<AssetDocument> LoadAssetDocument(std::string_view resourcePath) {
    const auto file = Engine::Resources::Resolve(resourcePath);
    if (!file) {
        Engine::Debug::LogError("Built-in asset '" + std::string(resourcePath) +
                                "' is missing from " + Engine::Resources::Root().string());
        return std::nullopt;
    }
    auto json = Engine::Resources::LoadJson(resourcePath);  // logs a parse error itself
    if (!json)
        return std::nullopt;
    // Taken relative to the root and with forward slashes, so a message names the file the same
    // way on every platform.
    return AssetDocument{std::move(*json),
                         file->lexically_relative(Engine::Resources::Root()).generic_string()};
}

}  // namespace Gulpa

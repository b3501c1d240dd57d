/*
 * Reads a list of named ground colours from a JSON asset and paints the ground with the one for
 * the current level. Loading returns what could be read, down to an empty list when the document
 * or its list is unusable. The controller repaints on every finished game load and does nothing
 * while it has no renderer or no materials.
 */
#include "Game/Hole/Ground/GroundMaterialController.h"

#include "Engine/Render/MeshRenderer.h"
#include "Game/Data/AssetDocument.h"
#include "Game/Data/JsonReader.h"
#include "Game/Data/Profile.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

using ZarnKit::Events::EventManager;

std::vector<GroundMaterial> LoadGroundMaterials(std::string_view resourcePath) {
    std::vector<GroundMaterial> materials;
    auto document = LoadAssetDocument(resourcePath);
    if (!document)
        return materials;
    JsonReader reader(document->File);
    const nlohmann::json& root = document->Json;
    if (!reader.ExpectObject(root, ""))
        return materials;
    reader.CheckKeys(root, "", {"LevelMaterials"});
    const auto* list = reader.Member(root, "", "LevelMaterials", true);
    if (!list || !reader.ExpectArray(*list, "/LevelMaterials"))
        return materials;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string path = JsonReader::Join("/LevelMaterials", i);
        const nlohmann::json& entry = (*list)[i];
        // A skipped entry leaves no gap: if entry 1 is dropped, entry 2 is stored at index 1, and
        // the level number selects by that stored index.
        if (!reader.ExpectObject(entry, path))
            continue;
        reader.CheckKeys(entry, path, {"Name", "Colour"});
        const auto* colour = reader.Member(entry, path, "Colour", true);
        if (!colour)
            continue;
        // The colour is required and must parse, while a missing name just becomes empty.
        if (const auto parsed = reader.Colour(*colour, JsonReader::Join(path, "Colour")))
            materials.push_back({reader.String(entry, path, "Name", ""), *parsed});
    }
    return materials;
}

void GroundMaterialController::OnEnable() {
    EventManager::OnGameLoadingComplete +=
        ZarnKit::Events::Action<>(this, &GroundMaterialController::UpdateGround);
}

void GroundMaterialController::OnDisable() {
    EventManager::OnGameLoadingComplete -=
        ZarnKit::Events::Action<>(this, &GroundMaterialController::UpdateGround);
}

void GroundMaterialController::UpdateGround() {
    if (!GroundRenderer || LevelMaterials.empty())
        return;
    const int level = Profile::Level();
    // With 4 materials level 2 takes index 2, and level 9 or a negative level takes the last one,
    // index 3.
    const std::size_t index = level >= 0 && level < static_cast<int>(LevelMaterials.size())
                                  ? static_cast<std::size_t>(level)
                                  : LevelMaterials.size() - 1;
    GroundRenderer->SharedMaterial = LevelMaterials[index];
    if (auto* renderer = GroundRenderer->GetComponent<Engine::MeshRenderer>())
        renderer->Colour = LevelMaterials[index].Colour;
}

}  // namespace Gulpa

#pragma once
// The built-in designer content besides the configuration assets: collectable templates, the
// shooter table with its projectiles, the boss and the sound table. Each is loaded once per run
// from its asset and shared; a missing asset is a start-up error naming it and leaves an empty
// record in its place.
#include <memory>
#include <span>

#include "Game/Data/BossModel.h"
#include "Game/Data/CollectableModels.h"
#include "Game/Data/LevelContent.h"
#include "Game/Data/ShooterModels.h"
#include "Game/Data/SoundsData.h"

namespace Gulpa {

class GameContent {
public:
    GameContent() = delete;

    static constexpr std::string_view kCollectablesPath = "Collectables/Collectables";
    static constexpr std::string_view kShooterDataPath = "Assets/ShooterData";
    static constexpr std::string_view kProjectilesPath = "Projectiles/Projectiles";
    static constexpr std::string_view kBossPath = "Boss/Boss";
    static constexpr std::string_view kSoundsPath = "Sounds";

    static std::shared_ptr<const CollectableCatalog> Collectables();
    static std::shared_ptr<const ShooterData> Shooters();
    static std::shared_ptr<const BossModel> Boss();
    static std::shared_ptr<const SoundsData> Sounds();

    // Loads everything above and checks the level content (the levels of the loaded
    // configuration) against the collectable templates (a fixed skin that the kind does not
    // have). False when anything was missing.
    static bool LoadAll(std::span<const LevelContent> levels);

    // Drops every loaded record that only this cache still holds (it is loaded again when next
    // asked for); returns how many were dropped.
    static int UnloadUnused();

    static void Reset();
};

}  // namespace Gulpa

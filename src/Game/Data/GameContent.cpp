/*
 * Caches four read-only designer records in one function-local state and hands them out as shared
 * pointers. Each getter goes through Once, which runs the matching loader only while its slot is
 * empty. LoadAll fills all four slots and reports whether any loader has failed, while
 * UnloadUnused and Reset empty slots so that the next getter loads again.
 */
#include "Game/Data/GameContent.h"

#include "Engine/Log/Debug.h"

namespace Gulpa {

namespace {

struct Loaded {
    std::shared_ptr<const CollectableCatalog> Collectables;
    std::shared_ptr<const ShooterData> Shooters;
    std::shared_ptr<const BossModel> Boss;
    std::shared_ptr<const SoundsData> Sounds;
    bool Missing = false;
};

Loaded& State() {
    static Loaded loaded;
    return loaded;
}

template <class T, class Load>
std::shared_ptr<const T> Once(std::shared_ptr<const T>& slot, Load&& load) {
    if (!slot) {
        auto value = load();
        // The flag outlasts UnloadUnused; only Reset clears it.
        if (!value)
            State().Missing = true;
        // A failed load stores a default T too, so callers get a non-null pointer and the loader
        // isn't run again while the slot stays filled.
        slot = std::make_shared<const T>(value ? std::move(*value) : T{});
    }
    return slot;
}

void CheckSkins(const CollectableCatalog& catalog, std::span<const LevelContent> levels) {
    for (const LevelContent& level : levels) {
        for (std::size_t i = 0; i < level.Props.size(); ++i) {
            const LevelProp& prop = level.Props[i];
            const CollectableTemplate* t = catalog.Find(prop.Kind);
            // With 3 skins, Skin 2 passes and Skin 3 warns. The cast keeps the comparison signed,
            // so a negative Skin isn't reported.
            if (t && prop.Skin >= static_cast<int>(t->Skins.size()))
                Engine::Debug::LogWarning(level.File + ": /Props/" + std::to_string(i) +
                                          "/Skin: the kind " + ToString(prop.Kind) + " has " +
                                          std::to_string(t->Skins.size()) +
                                          " skins; the prop will show none");
        }
    }
}

}  // namespace

std::shared_ptr<const CollectableCatalog> GameContent::Collectables() {
    return Once(State().Collectables, [] { return LoadCollectableCatalog(kCollectablesPath); });
}

std::shared_ptr<const ShooterData> GameContent::Shooters() {
    return Once(State().Shooters,
                [] { return LoadShooterData(kShooterDataPath, kProjectilesPath); });
}

std::shared_ptr<const BossModel> GameContent::Boss() {
    return Once(State().Boss, [] { return LoadBossModel(kBossPath); });
}

std::shared_ptr<const SoundsData> GameContent::Sounds() {
    return Once(State().Sounds, [] { return LoadSoundsData(kSoundsPath); });
}

bool GameContent::LoadAll(std::span<const LevelContent> levels) {
    CheckSkins(*Collectables(), levels);
    Shooters();
    Boss();
    Sounds();
    return !State().Missing;
}

int GameContent::UnloadUnused() {
    int unloaded = 0;
    auto drop = [&unloaded](auto& slot) {
        // A count of 1 means the slot is the sole owner.
        if (slot && slot.use_count() == 1) {
            slot.reset();
            ++unloaded;
        }
    };
    Loaded& state = State();
    drop(state.Collectables);
    drop(state.Shooters);
    drop(state.Boss);
    drop(state.Sounds);
    return unloaded;
}

void GameContent::Reset() {
    // Records still held elsewhere stay alive through their own pointers.
    State() = Loaded{};
}

}  // namespace Gulpa

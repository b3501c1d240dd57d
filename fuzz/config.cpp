// The configuration documents as the game reads them. The first byte chooses the document, the
// rest is its text: the four configuration assets, the multiplier dial, the sound table, the
// content models (collectables, shooter table, projectiles, boss) and a settings override file.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "Engine/Resources/Settings.h"
#include "FuzzSupport.h"
#include "Game/Configurations/Configs.h"
#include "Game/Data/BossModel.h"
#include "Game/Data/CollectableModels.h"
#include "Game/Data/ShooterModels.h"
#include "Game/Data/SoundsData.h"
#include "UI/SpinnerSettings.h"

namespace {

using ZarnKit::Configurations::Configs;

void ReadSettingsOverride() {
    if (Engine::Settings::LoadOverrideFile(GulpaFuzz::Resources().Root() / "override.json")) {
        // Keys the game reads, each asked for in every type, so a wrong type takes its fallback.
        for (const char* key : {"EncyptionStringKey", "Ads.Network", "Platform.RemoteConfig.Url"}) {
            Engine::Settings::GetInt(key, 0);
            Engine::Settings::GetDouble(key, 0.0);
            Engine::Settings::GetBool(key, false);
            Engine::Settings::GetString(key, "");
        }
    }
    Engine::Settings::Reset();
}

void ReadShooterData() {
    Gulpa::LoadShooterData("Assets/ShooterData", "Projectiles/Projectiles");
}

struct Document {
    const char* File;  // below the resources root; the input's text is written there
    void (*Read)();
};

const std::array kDocuments{
    Document{"Assets/AppConfigs.json", [] { Configs::ReadAppConfig("Assets/AppConfigs"); }},
    Document{"Assets/GulpaGameConfigs.json",
             [] { Configs::ReadGulpaGameConfig("Assets/GulpaGameConfigs"); }},
    Document{"Assets/RemoteAppConfigs.json",
             [] { Configs::ReadRemoteAppConfig("Assets/RemoteAppConfigs"); }},
    Document{"Assets/ViewConfigs.json", [] { Configs::ReadViewConfig("Assets/ViewConfigs"); }},
    Document{"Assets/MultiplierSpinner.json",
             [] { Gulpa::ReadSpinnerSettings("Assets/MultiplierSpinner"); }},
    Document{"Sounds.json", [] { Gulpa::LoadSoundsData("Sounds"); }},
    Document{"Collectables/Collectables.json",
             [] { Gulpa::LoadCollectableCatalog("Collectables/Collectables"); }},
    Document{"Assets/ShooterData.json", &ReadShooterData},
    Document{"Projectiles/Projectiles.json", &ReadShooterData},
    Document{"Boss/Boss.json", [] { Gulpa::LoadBossModel("Boss/Boss"); }},
    Document{"override.json", &ReadSettingsOverride},
};

// The shipped files other documents refer to: the levels named by the game configuration, and
// the shooter table and projectiles, each read with the other. Copied below the root so that those
// references resolve; an input that replaces one is followed by the shipped text again.
std::map<std::string, std::string>& ShippedCopies() {
    static std::map<std::string, std::string> copies;
    return copies;
}

void CopyShippedAssets() {
    const std::filesystem::path shipped = GULPA_ASSETS_DIR;
    for (const char* file : {"Levels/Level_00.json", "Levels/Level_01.json",
                             "Projectiles/Projectiles.json", "Assets/ShooterData.json"}) {
        std::ifstream in(shipped / file, std::ios::binary);
        std::string text(std::istreambuf_iterator<char>(in), {});
        GulpaFuzz::Resources().Write(file, text);
        ShippedCopies()[file] = std::move(text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    GulpaFuzz::QuietLog();
    CopyShippedAssets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const Document& document = kDocuments[data[0] % kDocuments.size()];
    GulpaFuzz::Resources().Write(document.File, GulpaFuzz::AsText(data + 1, size - 1));
    document.Read();
    if (const auto shipped = ShippedCopies().find(document.File); shipped != ShippedCopies().end())
        GulpaFuzz::Resources().Write(document.File, shipped->second);
    return 0;
}

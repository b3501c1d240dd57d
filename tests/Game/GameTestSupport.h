#pragma once
// Shared pieces of the game-data tests: a log capture, a temporary folder for fixtures, and a
// fixture that puts every piece of static state these tests touch back to its start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Device/Device.h"
#include "Engine/Log/Debug.h"
#include "Engine/LogCapture.h"
#include "Engine/Prefs/Preferences.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/Settings.h"
#include "Engine/Text/Culture.h"
#include "Game/Configurations/Configs.h"
#include "Game/Configurations/RemoteConfig.h"
#include "Game/Data/BoosterTables.h"
#include "Game/Data/GameContent.h"
#include "Game/DataLoader/MetaLoader.h"
#include "Kit/Database/DatabaseManager.h"
#include "Kit/Events/EventManager.h"
#include "Kit/Log/LogSystem.h"

namespace GameTest {

using EngineTest::LogCapture;
using EngineTest::LogLine;

// A fresh folder below the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder() {
        std::random_device device;
        _path = std::filesystem::temp_directory_path() /
                ("gulpa-data-test-" + std::to_string(device()) + std::to_string(device()));
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    // Writes text to the file below the folder (its folders are created).
    std::filesystem::path Write(const std::filesystem::path& relative,
                                std::string_view text) const {
        const auto file = _path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out << text;
        return file;
    }

private:
    std::filesystem::path _path;
};

inline void ResetGameDataState() {
    ZarnKit::Events::EventManager::Reset();
    ZarnKit::Database::DatabaseManager::Reset();
    ZarnKit::Log::LogSystem::Reset();
    ZarnKit::DataLoader::MetaLoader::Reset();
    ZarnKit::Configurations::Configs::Reset();
    ZarnKit::Configurations::RemoteConfig::Reset();
    Gulpa::BoosterTables::ClearBoosterData();
    Gulpa::BoosterTables::ClearTempBoosterData();
    Gulpa::GameContent::Reset();
    Engine::Preferences::Reset();
    Engine::Culture::Reset();
    Engine::Device::Reset();
    Engine::Paths::Reset();
    Engine::Resources::Reset();
    Engine::Settings::Reset();
}

// Fresh static state before and after each test, with the log captured; the cache folder points
// into a temporary folder so that no downloaded meta file of the machine is picked up.
class GameDataTest : public ::testing::Test {
protected:
    GameDataTest() {
        ResetGameDataState();
        Engine::Paths::SetDataDir(dataDir.Path());
    }
    ~GameDataTest() override { ResetGameDataState(); }

    TempFolder dataDir;
    LogCapture log;
};

}  // namespace GameTest

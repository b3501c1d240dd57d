// Start-up data: reading and delivering the meta file, and reading a level's content.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Device/Device.h"
#include "Engine/Log/Debug.h"
#include "Game/Boosters/BoosterController.h"
#include "Game/Boosters/TempBoosterController.h"
#include "Game/Configurations/Configs.h"
#include "Game/Data/LevelContent.h"
#include "Game/DataLoader/MetaLoader.h"
#include "Kit/Events/EventManager.h"

namespace {

using ZarnKit::Events::EventManager;

// Keeps what arrives, as the level controller and the camera do.
struct Receivers {
    std::vector<Gulpa::GulpaLevelDataRef> Levels;
    std::vector<Gulpa::HoleSizeThreshold> Thresholds;
    // Two entries per camera event, the booster scale first and then the gameplay scale, so the
    // size is twice the number of events.
    std::vector<float> Scales;

    // The handlers are bound to this object's address, so it must stay where it was built for as
    // long as the channels can fire.
    Receivers() {
        EventManager::OnAddLevelData +=
            ZarnKit::Events::AddLevelDataEvent(this, &Receivers::OnLevel);
        EventManager::OnAddHoleSizeThreshData +=
            ZarnKit::Events::Action<Gulpa::HoleSizeThreshold>(this, &Receivers::OnThreshold);
        EventManager::OnAddCameraDataEvent +=
            ZarnKit::Events::AddCameraDataEvent(this, &Receivers::OnCamera);
    }
    ~Receivers() { EventManager::Reset(); }
    void OnLevel(Gulpa::GulpaLevelDataRef row) { Levels.push_back(std::move(row)); }
    void OnThreshold(Gulpa::HoleSizeThreshold t) { Thresholds.push_back(t); }
    void OnCamera(float booster, float gameplay) {
        Scales.push_back(booster);
        Scales.push_back(gameplay);
    }
    // Clearing a vector keeps its capacity, so passes after the first mostly refill storage that
    // is already allocated.
    void Clear() {
        Levels.clear();
        Thresholds.clear();
        Scales.clear();
    }
};

// A data folder without a downloaded meta file, so the built-in one is read.
struct EmptyDataDir {
    // The process id keeps benchmark runs going on at the same time out of each other's folder.
    std::filesystem::path Path =
        std::filesystem::temp_directory_path() / ("gulpa-data-bench-" + std::to_string(::getpid()));
    EmptyDataDir() {
        // A folder left by an earlier process with the same id would otherwise bring its files
        // into this run.
        std::filesystem::remove_all(Path);
        std::filesystem::create_directories(Path);
        Engine::Paths::SetDataDir(Path);
    }
    ~EmptyDataDir() {
        Engine::Paths::Reset();
        std::filesystem::remove_all(Path);
    }
};

void BM_MetaLoad(benchmark::State& state) {
    // Declared before the receivers, so the folder is in place before the first load and is
    // removed only after they are gone.
    EmptyDataDir dataDir;
    Receivers receivers;
    for (auto _ : state) {
        // Without this the rows of all passes would pile up, and the counter below would grow with
        // the iteration count.
        receivers.Clear();
        ZarnKit::DataLoader::MetaLoader::LoadData();
        benchmark::DoNotOptimize(receivers.Levels.data());
    }
    // Clearing happens only at the start of a pass, so the rows of the last load are still here.
    state.counters["levels"] = static_cast<double>(receivers.Levels.size());
    ZarnKit::DataLoader::MetaLoader::Reset();
    Gulpa::BoosterController::Reset();
    Gulpa::TempBoosterController::Reset();
}
BENCHMARK(BM_MetaLoad)->Unit(benchmark::kMicrosecond);

void BM_LevelContentLoad(benchmark::State& state) {
    std::size_t props = 0;
    for (auto _ : state) {
        auto level = Gulpa::LoadLevelContent("Levels/Level_11");
        // A level that failed to load shows up as a props counter of 0 instead of a null
        // dereference.
        props = level ? level->Props.size() : 0;
        benchmark::DoNotOptimize(level);
    }
    state.counters["props"] = static_cast<double>(props);
}
BENCHMARK(BM_LevelContentLoad)->Unit(benchmark::kMicrosecond);

// Every configuration asset with all twelve levels, as the first filling of the registry does.
void BM_GameConfigLoad(benchmark::State& state) {
    for (auto _ : state) {
        // The result is a local, so freeing it at the end of each pass is part of the measured
        // time.
        auto config =
            ZarnKit::Configurations::Configs::ReadGulpaGameConfig("Assets/GulpaGameConfigs");
        benchmark::DoNotOptimize(config.LevelData.data());
    }
}
BENCHMARK(BM_GameConfigLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

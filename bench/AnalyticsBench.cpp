// The cost, on the main thread, of one design event through the analytics facade into its
// stand-in's event log (the log's writer thread formats and writes it meanwhile).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "Analytics/PersistentAnalytics.h"
#include "Engine/Device/Device.h"
#include "Engine/Loop/World.h"
#include "Engine/Prefs/Preferences.h"

namespace {

void BM_AnalyticsDesignEvent(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("gulpa-analytics-bench-" + std::to_string(::getpid()));
    Engine::Paths::SetDataDir(dir);
    Engine::Preferences::Reset();
    {
        Engine::World world;
        Gulpa::Analytics::CreatePersistentAnalytics();
        world.Step();
        int level = 0;
        for (auto _ : state)
            Gulpa::AnalyticsManager::GameLevelFailed(++level, 1, 47);
        Gulpa::Analytics::FlushAnalytics();
    }
    Gulpa::Analytics::AnalyticsSdks::Reset();
    Gulpa::CorvokitInit::Reset();
    Engine::Paths::Reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AnalyticsDesignEvent);

}  // namespace

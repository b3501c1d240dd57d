// The cost, on the main thread, of appending one analytics event to a stand-in's log (the writer
// thread formats and writes it meanwhile).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "Engine/Device/Device.h"
#include "Engine/Loop/World.h"
#include "Platform/Analytics/ProductAnalytics.h"

namespace {

void BM_AnalyticsLogAppend(benchmark::State& state) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("gulpa-bench-" + std::to_string(::getpid()));
    Engine::Paths::SetDataDir(dir);
    {
        Engine::World world;
        Platform::ProductAnalytics analytics;
        int level = 0;
        for (auto _ : state) {
            analytics.DesignEvent("level_completed", {{"level", ++level}, {"revive_used", 0}},
                                  false);
        }
        analytics.Log().Flush();
    }
    Engine::Paths::Reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AnalyticsLogAppend);

}  // namespace

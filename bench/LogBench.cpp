// One engine log line below the shown level: written to the log file only, as most lines of a
// run are. Includes the now-and-then look-up of the file at its path.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "Engine/Log/Debug.h"

namespace {

void BM_DebugLogLineToFile(benchmark::State& state) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("gulpa-log-bench-" + std::to_string(::getpid()));
    Engine::Debug::SetMinimumLevel(Engine::LogLevel::Error);
    Engine::Debug::SetLogFile(folder / "logs" / "gulpa.log");
    for (auto _ : state)
        Engine::Debug::Log("UpdateBoosterUi");
    Engine::Debug::Reset();
    std::filesystem::remove_all(folder);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DebugLogLineToFile);

}  // namespace

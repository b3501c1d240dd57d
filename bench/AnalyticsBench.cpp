// The cost, on the main thread, of one design event through the analytics facade into its
// stand-in's event log (the log's writer thread formats and writes it meanwhile), and a storm of
// events straight into one log.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "Analytics/PersistentAnalytics.h"
#include "Engine/Device/Device.h"
#include "Engine/Loop/World.h"
#include "Engine/Prefs/Preferences.h"
#include "Platform/Analytics/EventLog.h"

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
        for (auto _ : state) {
            Gulpa::AnalyticsManager::GameLevelFailed(++level, 1, 47);
            // Drained untimed now and then, so that the figure stays the caller's cost and never
            // the wait for the writer at a full queue (BM_AnalyticsStorm measures that).
            if (level % 4096 == 0) {
                state.PauseTiming();
                Gulpa::Analytics::FlushAnalytics();
                state.ResumeTiming();
            }
        }
        Gulpa::Analytics::FlushAnalytics();
    }
    Gulpa::Analytics::AnalyticsSdks::Reset();
    Gulpa::CorvokitInit::Reset();
    Engine::Paths::Reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AnalyticsDesignEvent);

}  // namespace

namespace {

// Resident memory of this process, read from /proc (bytes).
std::size_t ResidentBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    unsigned long size = 0, resident = 0;
    const int read = std::fscanf(statm, "%lu %lu", &size, &resident);
    std::fclose(statm);
    return read == 2 ? resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) : 0;
}

// The highest resident memory seen while it lives, sampled every millisecond.
class PeakResident {
public:
    PeakResident() : _peak(ResidentBytes()) {
        _sampler = std::thread([this] {
            while (!_stop.load()) {
                const std::size_t now = ResidentBytes();
                if (now > _peak.load())
                    _peak.store(now);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~PeakResident() { Stop(); }
    std::size_t Stop() {
        if (_sampler.joinable()) {
            _stop.store(true);
            _sampler.join();
        }
        return _peak.load();
    }

private:
    std::atomic<std::size_t> _peak;
    std::atomic<bool> _stop{false};
    std::thread _sampler;
};

// True when the file holds exactly the lines "seq" 1..count, in order.
bool HoldsEverySequenceInOrder(const std::filesystem::path& file, std::uint64_t count) {
    std::ifstream in(file);
    std::uint64_t expected = 1;
    for (std::string line; std::getline(in, line); ++expected) {
        constexpr std::string_view Key = "{\"seq\":";
        if (!line.starts_with(Key) ||
            std::strtoull(line.c_str() + Key.size(), nullptr, 10) != expected)
            return false;
    }
    return expected == count + 1;
}

// A storm: one million events fired as fast as the main thread can. Reports the peak resident
// memory above the run's start and checks that every event reached the file, in order.
void BM_AnalyticsStorm(benchmark::State& state) {
    constexpr std::uint64_t Events = 1'000'000;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("gulpa-analytics-storm-" + std::to_string(::getpid()));
    Engine::Paths::SetDataDir(dir);
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        const std::size_t start = ResidentBytes();
        std::size_t peak = 0;
        std::filesystem::path file;
        {
            PeakResident sampler;
            Platform::EventLog log("storm.jsonl", nullptr);
            file = log.File();
            for (std::uint64_t i = 0; i < Events; ++i)
                log.Append("design", "level_failed",
                           {{"level", static_cast<std::int64_t>(i)}, {"percent", 47.5}});
            log.Flush();
            peak = sampler.Stop();
        }
        state.PauseTiming();
        state.counters["peak_rss_above_start_MB"] =
            static_cast<double>(peak > start ? peak - start : 0) / (1024.0 * 1024.0);
        if (!HoldsEverySequenceInOrder(file, Events))
            state.SkipWithError("the file does not hold every event in order");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Events));
    Engine::Paths::Reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AnalyticsStorm)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Reloading the largest level inside the gameplay scene: time per reload, and how much resident
// memory 100 reloads leave behind.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "Engine/Input/Input.h"
#include "Engine/Loop/Application.h"
#include "Engine/Loop/World.h"
#include "Engine/Prefs/Preferences.h"
#include "Game/Data/Profile.h"
#include "Kit/Events/EventManager.h"
#include "Scenes/GameplayScene.h"

namespace {

// Reads the process's resident memory from Linux's procfs. Dropping the six characters of "VmRSS:"
// leaves padding, which stol skips, and a unit, at which it stops: "VmRSS:   5120 kB" gives 5120.
// Gives 0 when the file or the line is absent.
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

void BM_LargestLevelReload(benchmark::State& state) {
    Engine::Application::SetTargetFrameRate(50);
    Engine::Preferences::Reset();
    Engine::World world;
    Engine::Input::Install(world);
    Gulpa::Profile::SetLevel(11);
    world.LoadSceneNow(Gulpa::Scenes::RegisterGameplayScene());
    world.RunFrames(5);
    auto reload = [&] {
        ZarnKit::Events::EventManager::DoFireResetartLevelEvent();
        world.RunFrames(2);
    };
    for (int i = 0; i < 10; ++i)
        reload();  // warm: pools and caches reach their size
    const long before = ResidentKb();
    for (auto _ : state)
        reload();
    // Both readings are signed, so the growth comes out negative if the process ends with less
    // resident memory than after the warm-up.
    state.counters["rss_growth_kb"] = static_cast<double>(ResidentKb() - before);
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
    Engine::Input::Reset();
    Engine::Preferences::Reset();
    Engine::Application::SetTargetFrameRate(-1);
}

// The count is fixed because the growth is a total, not a rate: with a varying number of reloads,
// two runs could not be compared.
BENCHMARK(BM_LargestLevelReload)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace

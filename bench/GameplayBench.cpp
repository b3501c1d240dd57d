// The gameplay's per-step costs: rebuilding the cut ground when the hole moved (path copy,
// tessellation, mesh collider replaced), one frame (one fixed step) of the largest level with every
// prop resting and the hole moving, one with the hole still too, and a whole 60-second attempt of
// the largest level steered by the keys, with the process's peak resident memory; and one whole
// attempt of each level played by the headless bot, as `gulpa --headless --autoplay` plays it.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "App/Autoplay.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Device/Device.h"
#include "Engine/Input/Input.h"
#include "Engine/Log/Debug.h"
#include "Engine/Loop/Application.h"
#include "Engine/Loop/World.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Prefs/Preferences.h"
#include "Engine/Random/Random.h"
#include "Game/Configurations/Configs.h"
#include "Game/Data/Profile.h"
#include "Game/Hole/Flow/GulpaGameController.h"
#include "Game/Hole/Ground/Ground.h"
#include "Game/Hole/Ground/HoleController.h"
#include "Game/Hole/Level/LevelController.h"
#include "HoleOnGround.h"
#include "Kit/Database/DatabaseManager.h"
#include "Scenes/GameplayScene.h"

namespace {

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// A fresh data folder so that the profile starts empty.
std::filesystem::path FreshDataDir(const char* name) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Engine::Paths::SetDataDir(dir.string());
    return dir;
}

void BM_GroundMeshRebuild(benchmark::State& state) {
    Engine::Application::SetTargetFrameRate(50);
    Engine::World world;
    Engine::PhysicsWorld::Install(world);
    // A 16-point ground (counter-clockwise) and a 64-point hole.
    std::vector<Engine::Vector2> outline;
    for (int i = 0; i < 16; ++i) {
        const float a = 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / 16.f;
        outline.emplace_back(12.f * std::cos(a), 12.f * std::sin(a));
    }
    Gulpa::HoleController* hole = CreateHoleOnGround(*Gulpa::Ground::Create(nullptr, outline));
    world.Step();
    float x = 0.f;
    for (auto _ : state) {
        x = x > 3.f ? -3.f : x + 0.07f;
        hole->TeleportToPosition({x, 0.f, 0.5f * x});
        hole->RebuildGround();
    }
    state.counters["triangles"] = static_cast<double>(hole->GeneratedMesh()->TriangleCount());
    Engine::Application::SetTargetFrameRate(-1);
}
BENCHMARK(BM_GroundMeshRebuild)->Unit(benchmark::kMicrosecond);

// The gameplay scene on the largest level, started and settled.
struct LargestLevel {
    LargestLevel() {
        FreshDataDir("gulpa-bench-largest");
        Engine::Input::Reset();
        Engine::Input::Install(world);
        world.LoadSceneNow(Gulpa::Scenes::RegisterGameplayScene());
        scene = Gulpa::Scenes::LastGameplayScene();
        while (!scene.Flow->HasStarted())
            world.Step();
        const int largest = static_cast<int>(scene.Level->LevelRowCount()) - 1;
        Gulpa::Profile::SetLevel(largest);
        scene.Flow->LoadGame();
        Engine::Application::SetTargetFrameRate(50);  // one fixed step per frame
        for (int i = 0; i < 10; ++i)
            world.Step();
    }
    ~LargestLevel() {
        Engine::Input::Reset();
        Engine::Application::SetTargetFrameRate(-1);
    }
    Engine::World world;
    Gulpa::Scenes::GameplaySceneRefs scene;
};

void BM_PhysicsStepLargestLevel(benchmark::State& state) {
    LargestLevel level;
    const Engine::Vector3 start = level.scene.Hole->GetTransform().Position();
    float a = 0.f;
    for (auto _ : state) {
        // A small circle around the start point, clear of the props: the ground is rebuilt every
        // step and nothing falls.
        a += 0.05f;
        level.scene.Hole->TeleportToPosition(
            start + Engine::Vector3(0.5f * std::cos(a), 0.f, 0.5f * std::sin(a)));
        level.world.Step();
    }
    state.counters["props"] = level.scene.Level->CollectablesLeft();
}
BENCHMARK(BM_PhysicsStepLargestLevel)->Unit(benchmark::kMillisecond);

// One frame of the largest level at rest: the hole still, every prop lying where the level put it,
// long after the start. Nothing moves, so this is what the world costs around its props.
void BM_RestingFrameLargestLevel(benchmark::State& state) {
    LargestLevel level;
    for (int i = 0; i < 250; ++i)  // five seconds: past the time at rest after which bodies sleep
        level.world.Step();
    for (auto _ : state)
        level.world.Step();
    state.counters["props"] = level.scene.Level->CollectablesLeft();
    state.counters["awake_bodies"] =
        static_cast<double>(Engine::PhysicsWorld::Current().AwakeBodyCount());
}
BENCHMARK(BM_RestingFrameLargestLevel)->Unit(benchmark::kMicrosecond);

// A 60-second attempt of the largest level at the game's own frame rate, the hole swept over the
// level by the keys (a square spiral), props falling through; wall time per attempt.
void BM_HeadlessAttemptLargestLevel(benchmark::State& state) {
    double speedup = 0.0;
    int swallowed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LargestLevel level;
        Engine::Application::SetTargetFrameRate(level.scene.Flow->TargetFrameRate);
        const int before = level.scene.Level->CollectablesLeft();
        const Engine::KeyCode keys[] = {Engine::KeyCode::W, Engine::KeyCode::D, Engine::KeyCode::S,
                                        Engine::KeyCode::A};
        const auto wallStart = std::chrono::steady_clock::now();
        state.ResumeTiming();
        Engine::World& world = level.world;
        const double start = world.GetTime().GameTime;
        int leg = 0;
        double legEnd = start;
        while (world.GetTime().GameTime - start < 60.0) {
            if (world.GetTime().GameTime >= legEnd) {
                Engine::Input::QueueKeyUp(keys[leg % 4]);
                ++leg;
                Engine::Input::QueueKeyDown(keys[leg % 4]);
                legEnd = world.GetTime().GameTime + 0.8 * ((leg + 1) / 2);
            }
            world.Step();
        }
        state.PauseTiming();
        const double wallMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart)
                .count();
        speedup = 60000.0 / wallMs;
        swallowed = before - level.scene.Level->CollectablesLeft();
        state.ResumeTiming();
    }
    state.counters["faster_than_real_time"] = speedup;
    state.counters["swallowed"] = swallowed;
    state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_HeadlessAttemptLargestLevel)->Unit(benchmark::kMillisecond)->Iterations(1);

// One whole attempt of the level given (0 has 40 props; 11, 53, 54, 56 and 59 the most, 400) played
// by the headless bot, from its first touch to the claim after the fight, on fresh progress and a
// fixed seed. The time measured is the attempt's own wall time, as the headless run reports it:
// game_x_real is its game seconds over that, us_per_frame the wall time per world frame; the cpu_
// counters are the same over the main thread's processor time (apart from the wall time only when
// other processes take the processor away).
void BM_BotAttempt(benchmark::State& state) {
    const int levelIndex = static_cast<int>(state.range(0));
    const Engine::LogLevel logLevel = Engine::Debug::MinimumLevel();
    Engine::Debug::SetMinimumLevel(Engine::LogLevel::Error);  // the game's chatter off
    Gulpa::App::AttemptResult last;
    int props = 0;
    for (auto _ : state) {
        FreshDataDir("gulpa-bench-bot");
        Engine::Preferences::Reset();
        ZarnKit::Database::DatabaseManager::Reset();
        Engine::Random::InitState(7);
        Engine::Input::Reset();
        Engine::World world;
        Engine::Input::Install(world);
        Gulpa::Profile::SetLevel(levelIndex);
        world.LoadSceneNow(Gulpa::Scenes::RegisterGameplayScene());
        const Gulpa::Scenes::GameplaySceneRefs scene = Gulpa::Scenes::LastGameplayScene();
        while (!scene.Flow->HasStarted())
            world.Step();
        props = scene.Level->CollectablesLeft();
        Gulpa::App::AutoplayOptions options;
        last = Gulpa::App::RunAutoplay(options).at(0);
        state.SetIterationTime(last.WallMs / 1000.0);
        Engine::Input::Reset();
    }
    state.counters["props"] = props;
    state.counters["frames"] = last.Frames;
    state.counters["game_x_real"] = last.GameSeconds * 1000.0 / last.WallMs;
    state.counters["us_per_frame"] = last.WallMs * 1000.0 / std::max(1, last.Frames);
    state.counters["cpu_x_real"] = last.GameSeconds * 1000.0 / last.CpuMs;
    state.counters["cpu_us_per_frame"] = last.CpuMs * 1000.0 / std::max(1, last.Frames);
    state.counters["won"] = last.Outcome == "won" ? 1 : 0;
    Engine::Debug::SetMinimumLevel(logLevel);
}
BENCHMARK(BM_BotAttempt)
    ->DenseRange(0, 59)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();

}  // namespace

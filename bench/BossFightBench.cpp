// The whole boss fight with 400 bullets on the simulated clock: the landing, four shooters held
// one after another (every projectile a jump tween with its trail and impact), the final volley
// at the trigger and the death ending, then the projectiles' clean-up. Reports game seconds
// simulated per wall second (the goal is at least 100 times real time) and fails when the world
// holds more objects after the fight than before it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "Engine/Core/GameObject.h"
#include "Engine/Device/Device.h"
#include "Engine/Log/Debug.h"
#include "Engine/Loop/Application.h"
#include "Engine/Loop/World.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Prefs/Preferences.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/EventSystem.h"
#include "Game/Boss/BossController.h"
#include "Game/Boss/ShooterRef.h"
#include "Kit/Events/EventManager.h"
#include "Kit/Types/Records.h"
#include "Scenes/BossFight.h"

namespace {

using ZarnKit::Events::EventManager;

// What the level controller answers during the fight: a won level and its haul.
struct WonLevel {
    Gulpa::CollectedCountsRef Counts = std::make_shared<Gulpa::CollectedCounts>();
    bool done = false;
    int hits = 0;

    Gulpa::CollectedCountsRef Collected() { return Counts; }
    bool Won() { return true; }
    float Target() { return 2000.f; }
    void Completed() { done = true; }
    void Hit(int /*damage*/) { ++hits; }
};

struct Fight {
    Fight() : logLevel(Engine::Debug::MinimumLevel()) {
        Engine::Debug::SetMinimumLevel(Engine::LogLevel::Warning);  // the fight's debug lines
        Engine::Application::SetTargetFrameRate(60);
        Engine::Preferences::Reset();
        world = std::make_unique<Engine::World>();
        Engine::PhysicsWorld::Install(*world);
        Engine::GameObject* canvas = Engine::GameObject::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        Engine::GameObject* root = Engine::GameObject::Create("BossPanel");
        root->SetActive(false);
        refs = Gulpa::Scenes::BuildBossFight(canvas->GetTransform(), *root, {});
        EventManager::OnGetCollectedData +=
            ZarnKit::Events::GetCollectedDataEvent(&level, &WonLevel::Collected);
        EventManager::OnGetLevelWinStatus += ZarnKit::Events::Func<bool>(&level, &WonLevel::Won);
        EventManager::OnGetTargetScore += ZarnKit::Events::Func<float>(&level, &WonLevel::Target);
        EventManager::OnCompletedMonsterSequence +=
            ZarnKit::Events::Action<>(&level, &WonLevel::Completed);
        EventManager::OnApplyDamage += ZarnKit::Events::Action<int>(&level, &WonLevel::Hit);
        world->Step();
    }
    ~Fight() {
        world.reset();
        EventManager::Reset();
        Gulpa::BossController::ResetFightState();
        Engine::Application::SetTargetFrameRate(-1);
        Engine::Debug::SetMinimumLevel(logLevel);
    }

    // One fight; false when it did not end.
    bool Play() {
        *level.Counts = {{Gulpa::CollectableType::Gun, 120},
                         {Gulpa::CollectableType::Bullet, 150},
                         {Gulpa::CollectableType::Shuriken, 100},
                         {Gulpa::CollectableType::SMG, 30}};
        level.done = false;
        level.hits = 0;
        EventManager::DoFireStartMonsterSequenceEvent();
        while (!refs.FireHolder->GetGameObject().ActiveSelf())
            world->Step();
        // Hold each shooter until it is empty (the SMG waits for the trigger).
        for (Engine::Button* button : Gulpa::Scenes::FireButtons(refs)) {
            auto* shooter = button->GetGameObject().GetComponentInParent<Gulpa::ShooterRef>();
            if (shooter->btnFireType == Gulpa::CollectableType::SMG)
                continue;
            Gulpa::Scenes::PressFireButton(*button);
            while (shooter->totalBullets > 0 && !level.done)
                world->Step();
            Gulpa::Scenes::ReleaseFireButton(*button);
        }
        for (int frame = 0; !level.done; ++frame) {
            if (frame > 60 * 60)
                return false;
            world->Step();
        }
        world->Step(3.0);  // the last projectiles land and go
        world->RunFrames(2);
        return true;
    }

    Engine::LogLevel logLevel;
    std::unique_ptr<Engine::World> world;
    Gulpa::Scenes::BossFightRefs refs;
    WonLevel level;
};

void BM_BossFight400Bullets(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "gulpa-bench-boss";
    std::filesystem::create_directories(dir);
    Engine::Paths::SetDataDir(dir.string());
    Fight fight;
    const std::size_t baseline = fight.world->ObjectCount();
    double gameSeconds = 0.0;
    std::size_t after = baseline;
    int hits = 0;
    for (auto _ : state) {
        const double start = fight.world->GetClock().Now();
        if (!fight.Play()) {
            state.SkipWithError("the fight did not end");
            return;
        }
        gameSeconds += fight.world->GetClock().Now() - start;
        after = fight.world->ObjectCount();
        hits = fight.level.hits;
    }
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["hits_per_fight"] = hits;
    state.counters["objects_before"] = static_cast<double>(baseline);
    state.counters["objects_after"] = static_cast<double>(after);
    if (after != baseline)
        state.SkipWithError("objects of the fight outlived it");
}
BENCHMARK(BM_BossFight400Bullets)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

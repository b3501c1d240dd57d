// Instantiating the largest level: every prop with its colliders and kinematic body entering the
// physics world, then destroyed again.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Template.h"
#include "Engine/Loop/Application.h"
#include "Engine/Loop/World.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Game/Configurations/Configs.h"
#include "Game/Data/GameContent.h"
#include "Game/Hole/Level/Level.h"
#include "Game/Hole/Level/LevelContentBuilder.h"

namespace {

void BM_LevelInstantiateLargest(benchmark::State& state) {
    Engine::Application::SetTargetFrameRate(50);
    Engine::World world;
    Engine::PhysicsWorld::Install(world);
    ZarnKit::Configurations::Configs::LoadConfigs();
    const auto& levels = ZarnKit::Configurations::Configs::GulpaGameConfigs->LevelData;
    Gulpa::GameContent::LoadAll(levels);
    const auto largest = std::max_element(
        levels.begin(), levels.end(),
        [](const auto& a, const auto& b) { return a.Props.size() < b.Props.size(); });
    const Engine::Template level = Gulpa::LevelContentBuilder::BuildLevelTemplate(
        std::make_shared<Gulpa::LevelContent>(*largest), Gulpa::GameContent::Collectables());
    int props = 0;
    for (auto _ : state) {
        Engine::GameObject* root = Engine::Instantiate(level);
        props = root->GetComponent<Gulpa::Level>()->CollectableCount;
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        Engine::DestroyImmediate(root);
        world.Step();  // the world lets go of what was destroyed
        state.ResumeTiming();
    }
    state.counters["props"] = props;
    Gulpa::GameContent::Reset();
    ZarnKit::Configurations::Configs::Reset();
    Engine::Application::SetTargetFrameRate(-1);
}
BENCHMARK(BM_LevelInstantiateLargest)->Unit(benchmark::kMillisecond);

}  // namespace

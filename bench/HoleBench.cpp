// Instantiating the largest level: every prop with its colliders and kinematic body entering the
// physics world, then destroyed again. And the ground rebuild of one step of a moving hole on the
// levels' own outlines, small to large.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Template.h"
#include "Engine/Loop/Application.h"
#include "Engine/Loop/World.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Game/Configurations/Configs.h"
#include "Game/Data/GameContent.h"
#include "Game/Hole/Ground/Ground.h"
#include "Game/Hole/Ground/HoleController.h"
#include "Game/Hole/Level/Level.h"
#include "Game/Hole/Level/LevelContentBuilder.h"
#include "HoleOnGround.h"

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

// The hole (64 points) moving across the middle of level range(0): the path copy and the ground
// rebuild of one step, as the hole does them.
void BM_HoleGroundRebuildOnLevel(benchmark::State& state) {
    Engine::Application::SetTargetFrameRate(50);
    Engine::World world;
    Engine::PhysicsWorld::Install(world);
    ZarnKit::Configurations::Configs::LoadConfigs();
    const auto& levels = ZarnKit::Configurations::Configs::GulpaGameConfigs->LevelData;
    const auto& level = levels.at(static_cast<std::size_t>(state.range(0)));
    Gulpa::HoleController* hole =
        CreateHoleOnGround(*Gulpa::Ground::Create(nullptr, level.Outline));
    world.Step();
    hole->RebuildGround();
    float x = 0.f;
    for (auto _ : state) {
        x = x > 3.f ? -3.f : x + 0.07f;
        hole->TeleportToPosition({x, 0.f, 0.5f * x});
        hole->RebuildGround();
    }
    float area = 0.f;
    for (std::size_t i = 0, n = level.Outline.size(); i < n; ++i) {
        const Engine::Vector2 p = level.Outline[i], q = level.Outline[(i + 1) % n];
        area += p.x * q.y - q.x * p.y;
    }
    state.counters["ground_area"] = 0.5f * std::abs(area);
    state.counters["tiles"] = static_cast<double>(hole->GeneratedMeshCollider->Tiles().TileCount());
    ZarnKit::Configurations::Configs::Reset();
    Engine::Application::SetTargetFrameRate(-1);
}
BENCHMARK(BM_HoleGroundRebuildOnLevel)->Arg(0)->Arg(5)->Arg(11)->Unit(benchmark::kMicrosecond);

}  // namespace

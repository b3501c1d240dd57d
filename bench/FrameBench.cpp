// Engine overhead of one frame: a world with N active components that do nothing.
#include <benchmark/benchmark.h>

#include "Engine/Core/Component.h"
#include "Engine/Loop/World.h"

namespace {

class Idle : public Engine::Component {};

void BM_FrameWithIdleComponents(benchmark::State& state) {
    Engine::World world;
    for (int i = 0; i < state.range(0); ++i)
        Engine::GameObject::Create("idle")->AddComponent<Idle>();
    world.Step();  // Start of every component
    for (auto _ : state)
        world.Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_FrameWithIdleComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Instantiating and destroying at once, with no frame in between (a level reload does this for
// hundreds of props): each destruction must cost the same however many came before it.
void BM_InstantiateThenDestroyImmediate(benchmark::State& state) {
    Engine::World world;
    const Engine::Template prop{
        "prop", [](Engine::GameObject& root) {
            root.AddComponent<Idle>();
            root.AddComponent<Idle>();
            Engine::GameObject::Create("child", &root.GetTransform())->AddComponent<Idle>();
        }};
    for (auto _ : state)
        Engine::DestroyImmediate(Engine::Instantiate(prop));
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_InstantiateThenDestroyImmediate)->Unit(benchmark::kMicrosecond);

}  // namespace

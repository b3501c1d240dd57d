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
    for (auto _ : state) world.Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_FrameWithIdleComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

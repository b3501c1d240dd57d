// 10,000 running tweens advanced by one frame (a whole world frame, which is almost all tween
// stage here: the objects have no components).
#include <vector>

#include <benchmark/benchmark.h>

#include "Engine/Core/GameObject.h"
#include "Engine/Loop/World.h"
#include "Engine/Tween/Tweens.h"

namespace {

constexpr int kTweens = 10000;

void BM_Tween10kTransformMovesOneFrame(benchmark::State& state) {
    Engine::World world;
    for (int i = 0; i < kTweens; ++i) {
        Engine::GameObject* go = Engine::GameObject::Create("prop");
        const float f = static_cast<float>(i);
        go->GetTransform().SetPosition({f, 0.f, -f});
        // Each prop swings between (f, 0, -f) and (f, 10, f), two seconds each way. The endless
        // loop keeps all the tweens running however many frames the benchmark asks for; a finite
        // one would run out and leave later frames with less work.
        Engine::Tweens::Move(go->GetTransform(), {f, 10.f, f}, 2.f)
            .SetEase(Engine::Ease::InOutSine)
            .SetLoops(-1, Engine::LoopType::Yoyo);
    }
    world.Step();  // every tween has started
    for (auto _ : state)
        world.Step();
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Tween10kTransformMovesOneFrame)->Unit(benchmark::kMicrosecond);

void BM_Tween10kFloatsOneFrame(benchmark::State& state) {
    Engine::World world;
    std::vector<float> values(kTweens, 0.f);
    for (int i = 0; i < kTweens; ++i) {
        // The tween's getter and setter keep this pointer, so the vector has its full size from
        // the start and must not grow while the world steps.
        float* v = &values[static_cast<std::size_t>(i)];
        Engine::Tweens::FloatTo([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 3.f, v)
            .SetLoops(-1, Engine::LoopType::Yoyo);
    }
    // The first step after creation is left out of the timing, as in the transform benchmark.
    world.Step();
    for (auto _ : state)
        world.Step();
    benchmark::DoNotOptimize(values.data());
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Tween10kFloatsOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

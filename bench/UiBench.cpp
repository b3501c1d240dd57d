// Pointer hit testing over a HUD-sized widget tree: 200 widgets in 20 panels of 10, the probe
// points spread over the screen (a sixth hit a widget, often the topmost of several overlapping).
#include <vector>

#include <benchmark/benchmark.h>

#include "Engine/Core/GameObject.h"
#include "Engine/Loop/World.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectTransform.h"

namespace {

void BM_UiRaycast200Widgets(benchmark::State& state) {
    Engine::World world;
    auto* canvas = Engine::GameObject::Create("canvas")->AddComponent<Engine::Canvas>();
    // Panels step by (45, 85) but measure 400 x 300, so neighbours overlap; the last one sits at
    // (955, 1715).
    for (int p = 0; p < 20; ++p) {
        Engine::GameObject* panel = Engine::GameObject::Create("panel", &canvas->GetTransform());
        auto* rect = panel->AddComponent<Engine::RectTransform>();
        rect->SetAnchors({0.f, 0.f}, {0.f, 0.f});
        rect->SetAnchoredPosition(
            {100.f + 45.f * static_cast<float>(p), 100.f + 85.f * static_cast<float>(p)});
        rect->SetSizeDelta({400.f, 300.f});
        for (int w = 0; w < 10; ++w) {
            Engine::GameObject* widget =
                Engine::GameObject::Create("widget", &panel->GetTransform());
            auto* wr = widget->AddComponent<Engine::RectTransform>();
            // Offsets run from (-100, -50) to (80, 40) in steps of (20, 10), far less than the 120
            // x 60 size, so successive widgets of a panel overlap too.
            wr->SetAnchoredPosition(
                {static_cast<float>(w * 20 - 100), static_cast<float>(w * 10 - 50)});
            wr->SetSizeDelta({120.f, 60.f});
            // Widgets 0, 3, 6 and 9 of each panel are not raycast targets, which leaves 120 of the
            // 200 as candidates.
            widget->AddComponent<Engine::Image>()->SetRaycastTarget(w % 3 != 0);
        }
    }
    std::vector<Engine::Vector2> probes;
    // The remainders scatter the points without a random source, so runs use the same probes: i =
    // 8 gives x = 1096 % 1080 = 16 and y = 3112 % 1920 = 1192.
    for (int i = 0; i < 64; ++i)
        probes.push_back(
            {static_cast<float>((i * 137) % 1080), static_cast<float>((i * 389) % 1920)});
    const Engine::Vector2 screen(1080.f, 1920.f);
    std::size_t hits = 0, i = 0;
    for (auto _ : state) {
        const auto hit = Engine::EventSystem::Raycast(probes[i++ % probes.size()], screen);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    // The share of timed raycasts that hit something. Probes repeat in cycles of 64, so a run that
    // ends partway through a cycle shifts it slightly.
    state.counters["hit_ratio"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UiRaycast200Widgets)->Unit(benchmark::kMicrosecond);

}  // namespace

// Physics costs that recur every step while the hole moves: rebuilding the ground's collision mesh
// from its 2D outline minus the hole (tiled, and whole as it was before), and one simulation step
// with many props on that ground.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Loop/Application.h"
#include "Engine/Loop/World.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/PrimitiveColliders.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Shapes2D/PolygonCollider2D.h"
#include "Engine/Shapes2D/Tessellator.h"
#include "Engine/Shapes2D/TiledGroundCollider.h"

namespace {

using Engine::Vector2;

// A 16-point counter-clockwise outline around a level of about 2 x radius across.
std::vector<Vector2> Outline(float radius = 28.f) {
    std::vector<Vector2> outline;
    for (int i = 0; i < 16; ++i) {
        const float a = 2.f * glm::pi<float>() * static_cast<float>(i) / 16.f;
        const float r = radius * (i % 2 == 0 ? 1.f : 0.95f);  // a little uneven, like real levels
        outline.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return outline;
}

// A clockwise hole outline (32 points unless told).
std::vector<Vector2> Hole(Vector2 center, float radius = 1.5f, int points = 32) {
    std::vector<Vector2> hole;
    for (int i = 0; i < points; ++i) {
        const float a =
            -2.f * glm::pi<float>() * static_cast<float>(i) / static_cast<float>(points);
        hole.push_back(center + radius * Vector2(std::cos(a), std::sin(a)));
    }
    return hole;
}

// The ground as play builds it: the 2D shape, and its tiles rebuilt where the hole moves.
struct Ground {
    Engine::PolygonCollider2D* Shape;
    Engine::TiledGroundCollider* Collider;

    explicit Ground(float radius = 28.f, int holePoints = 32) : _holePoints(holePoints) {
        Engine::GameObject* go = Engine::GameObject::Create("Ground");
        Shape = go->AddComponent<Engine::PolygonCollider2D>();
        Shape->SetPath(0, Outline(radius));
        Collider = go->AddComponent<Engine::TiledGroundCollider>();
        Rebuild({0.f, 0.f});
    }
    void Rebuild(Vector2 hole) {
        Shape->SetPath(1, Hole(hole, 1.5f, _holePoints));
        Collider->Rebuild(*Shape);
    }

private:
    int _holePoints;
};

// The ground as it was built before it had tiles: the whole shape tessellated with the hole into
// one mesh collider, for comparison.
struct WholeGround {
    Engine::PolygonCollider2D* Shape;
    Engine::MeshCollider* Collider;

    WholeGround(float radius, int holePoints) : _holePoints(holePoints) {
        Engine::GameObject* go = Engine::GameObject::Create("Ground");
        Shape = go->AddComponent<Engine::PolygonCollider2D>();
        Shape->SetPath(0, Outline(radius));
        Collider = go->AddComponent<Engine::MeshCollider>();
        Rebuild({0.f, 0.f});
    }
    void Rebuild(Vector2 hole) {
        Shape->SetPath(1, Hole(hole, 1.5f, _holePoints));
        Collider->SetMesh(Shape->CreateMesh(true, true));
    }

private:
    int _holePoints;
};

void BM_TessellateGroundMinusHole(benchmark::State& state) {
    const std::vector<std::vector<Vector2>> paths{Outline(), Hole({3.f, 2.f})};
    for (auto _ : state)
        benchmark::DoNotOptimize(Engine::TessellatePositive(paths));
}

// (a) what one moving-hole step costs the ground: re-make the tiles the hole covers, then swap
// their collision meshes.
void BM_RebuildGroundMeshCollider(benchmark::State& state) {
    Engine::World world;
    Ground ground;
    float x = 0.f;
    for (auto _ : state) {
        x = x > 10.f ? 0.f : x + 0.05f;
        ground.Rebuild({x, 0.f});
    }
}

// The same by hole points (first argument) and ground radius (second): tiled, and whole as before.
template <class G>
void RebuildByPointsAndSize(benchmark::State& state) {
    Engine::World world;
    G ground(static_cast<float>(state.range(1)), static_cast<int>(state.range(0)));
    float x = 0.f;
    for (auto _ : state) {
        x = x > 10.f ? 0.f : x + 0.05f;
        ground.Rebuild({x, 0.3f * x});
    }
}
void BM_RebuildTiledGround(benchmark::State& state) {
    Engine::World world;
    Ground ground(static_cast<float>(state.range(1)), static_cast<int>(state.range(0)));
    float x = 0.f;
    double tiles = 0.0, triangles = 0.0;
    for (auto _ : state) {
        x = x > 10.f ? 0.f : x + 0.05f;
        ground.Rebuild({x, 0.3f * x});
        state.PauseTiming();
        const Engine::TiledGround& t = ground.Collider->Tiles();
        tiles += static_cast<double>(ground.Collider->LastRebuiltTiles());
        for (std::size_t i = 0; i < t.TileCount(); ++i)
            if (t.TileMesh(i)->TriangleCount() > 2)
                triangles += static_cast<double>(t.TileMesh(i)->TriangleCount());
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["tiles_replaced"] = tiles / n;
    state.counters["cut_triangles"] = triangles / n;
}
void BM_RebuildWholeGround(benchmark::State& state) {
    RebuildByPointsAndSize<WholeGround>(state);
}
void PointsAndSizes(benchmark::internal::Benchmark* b) {
    for (int points : {16, 32, 64, 128})
        b->Args({points, 28});
    for (int radius : {14, 56, 112})
        b->Args({64, radius});
}

// 400 boxes on a 20 x 20 grid, left to come to rest on the generated ground.
struct Props {
    std::vector<Engine::Rigidbody*> Bodies;
    explicit Props(Engine::World& world) {
        for (int i = 0; i < 400; ++i) {
            Engine::GameObject* go = Engine::GameObject::Create("Prop");
            go->GetTransform().SetPosition({-15.f + 1.5f * static_cast<float>(i % 20), 0.3f,
                                            -15.f + 1.5f * static_cast<float>(i / 20)});
            go->AddComponent<Engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
            Bodies.push_back(go->AddComponent<Engine::Rigidbody>());
        }
        world.RunFor(5.0);  // settle and fall asleep
    }
};

// (b) one physics step with 400 props resting (asleep) on the ground mesh.
void BM_PhysicsStep400Resting(benchmark::State& state) {
    Engine::Application::SetTargetFrameRate(50);
    Engine::World world;
    Ground ground;
    Props props(world);
    Engine::PhysicsWorld& physics = Engine::PhysicsWorld::Current();
    for (auto _ : state)
        physics.Step(0.02f);
    Engine::Application::SetTargetFrameRate(-1);
}

// The same, with every prop awake (just disturbed).
void BM_PhysicsStep400Awake(benchmark::State& state) {
    Engine::Application::SetTargetFrameRate(50);
    Engine::World world;
    Ground ground;
    Props props(world);
    Engine::PhysicsWorld& physics = Engine::PhysicsWorld::Current();
    for (auto _ : state) {
        for (Engine::Rigidbody* body : props.Bodies)
            body->WakeUp();
        physics.Step(0.02f);
    }
    Engine::Application::SetTargetFrameRate(-1);
}

// The moving hole's whole step: rebuild the ground mesh, then step with 400 resting props.
void BM_PhysicsStep400WithMovingHole(benchmark::State& state) {
    Engine::Application::SetTargetFrameRate(50);
    Engine::World world;
    Ground ground;
    Props props(world);
    Engine::PhysicsWorld& physics = Engine::PhysicsWorld::Current();
    float x = -20.f;
    for (auto _ : state) {
        x = x > 20.f ? -20.f : x + 0.05f;
        ground.Rebuild({x, 25.f});  // along the rim, away from the props
        physics.Step(0.02f);
    }
    Engine::Application::SetTargetFrameRate(-1);
}

BENCHMARK(BM_TessellateGroundMinusHole)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RebuildGroundMeshCollider)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RebuildTiledGround)->Apply(PointsAndSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RebuildWholeGround)->Apply(PointsAndSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep400Resting)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep400Awake)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep400WithMovingHole)->Unit(benchmark::kMicrosecond);

}  // namespace

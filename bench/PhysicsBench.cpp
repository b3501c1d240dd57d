// Physics costs that recur every step while the hole moves: rebuilding the ground's collision mesh
// from its 2D outline minus the hole, and one simulation step with many props on that ground.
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

namespace {

using Engine::Vector2;

// A 16-point counter-clockwise outline around a 40 x 40 level.
std::vector<Vector2> Outline() {
    std::vector<Vector2> outline;
    for (int i = 0; i < 16; ++i) {
        const float a = 2.f * glm::pi<float>() * static_cast<float>(i) / 16.f;
        const float r = 28.f * (i % 2 == 0 ? 1.f : 0.95f);  // a little uneven, like real levels
        outline.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return outline;
}

// The 32-point clockwise hole outline.
std::vector<Vector2> Hole(Vector2 center, float radius = 1.5f) {
    std::vector<Vector2> hole;
    for (int i = 0; i < 32; ++i) {
        const float a = -2.f * glm::pi<float>() * static_cast<float>(i) / 32.f;
        hole.push_back(center + radius * Vector2(std::cos(a), std::sin(a)));
    }
    return hole;
}

struct Ground {
    Engine::PolygonCollider2D* Shape;
    Engine::MeshCollider* Collider;

    Ground() {
        Engine::GameObject* go = Engine::GameObject::Create("Ground");
        Shape = go->AddComponent<Engine::PolygonCollider2D>();
        Shape->SetPath(0, Outline());
        Collider = go->AddComponent<Engine::MeshCollider>();
        Rebuild({0.f, 0.f});
    }
    void Rebuild(Vector2 hole) {
        Shape->SetPath(1, Hole(hole));
        Collider->SetMesh(Shape->CreateMesh(true, true));
    }
};

void BM_TessellateGroundMinusHole(benchmark::State& state) {
    const std::vector<std::vector<Vector2>> paths{Outline(), Hole({3.f, 2.f})};
    for (auto _ : state)
        benchmark::DoNotOptimize(Engine::TessellatePositive(paths));
}

// (a) what one moving-hole step costs the ground: tessellate, then swap the collision mesh.
void BM_RebuildGroundMeshCollider(benchmark::State& state) {
    Engine::World world;
    Ground ground;
    float x = 0.f;
    for (auto _ : state) {
        x = x > 10.f ? 0.f : x + 0.05f;
        ground.Rebuild({x, 0.f});
    }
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
BENCHMARK(BM_PhysicsStep400Resting)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep400Awake)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep400WithMovingHole)->Unit(benchmark::kMicrosecond);

}  // namespace

#pragma once
// A hole of 64 outline points wired to cut the given ground, as the gameplay scene wires it, for
// the benchmarks of the ground rebuild.
#include "Engine/Core/GameObject.h"
#include "Engine/Shapes2D/PolygonCollider2D.h"
#include "Game/Hole/Ground/Ground.h"
#include "Game/Hole/Ground/HoleController.h"

inline Gulpa::HoleController* CreateHoleOnGround(Gulpa::Ground& ground) {
    auto* hole = Engine::GameObject::Create("Hole")->AddComponent<Gulpa::HoleController>();
    hole->Hole2dCollider =
        Engine::GameObject::Create("Hole2D")->AddComponent<Engine::PolygonCollider2D>();
    hole->Hole2dCollider->SetPoints(Gulpa::HoleOutline(64, 0.5f));
    hole->Ground2dCollider = ground.Ground2dCollider;
    hole->GroundCollider = ground.GroundCollider;
    hole->GeneratedMeshCollider = ground.GeneratedMeshCollider;
    return hole;
}

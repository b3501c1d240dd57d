/*
 * Keeps every part of the ground in step with one outline: box, 2D shape, level limit and mask.
 * Each finished game load picks the outline and colour of the current level from the configs and
 * passes them on through SetOutline. The cut mesh is not built here; the hole is only flagged as
 * changed.
 */
#include "Game/Hole/Ground/Ground.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "Engine/Core/GameObject.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Shapes2D/Tessellator.h"
#include "Game/Configurations/Configs.h"
#include "Game/Data/Profile.h"
#include "Game/Hole/Ground/HoleController.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

using ZarnKit::Events::Action;
using ZarnKit::Events::EventManager;

void Ground::OnEnable() {
    EventManager::OnGameLoadingComplete += Action<>(this, &Ground::ApplyLevelOutline);
}

void Ground::OnDisable() {
    EventManager::OnGameLoadingComplete -= Action<>(this, &Ground::ApplyLevelOutline);
}

void Ground::SetOutline(std::vector<Engine::Vector2> outline) {
    // Fewer than three points enclose no area, so the previous outline stays in place.
    if (outline.size() < 3)
        return;
    Engine::Vector2 lo = outline.front(), hi = outline.front();
    for (const Engine::Vector2& p : outline) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    if (GroundCollider) {
        const Engine::Vector2 c = (lo + hi) * 0.5f;
        // The 2D y is the world z, and half the thickness down puts the top face at y = 0. Corners
        // (-10, -20) and (10, 30) give centre (0, -0.5, 5) and size (20, 1, 50).
        GroundCollider->SetCenter({c.x, -kThickness * 0.5f, c.y});
        GroundCollider->SetSize({hi.x - lo.x, kThickness, hi.y - lo.y});
    }
    if (Bounds)
        Bounds->SetOutline(outline);
    if (Mask)
        Mask->SharedMesh = std::make_shared<const Engine::Mesh>(
            Engine::TessellatePositive(std::span(&outline, 1)));
    if (Ground2dCollider) {
        if (Ground2dCollider->PathCount() < 1)
            Ground2dCollider->SetPathCount(1);
        // The outline is moved away here, so the limit and the mask, which also read it, must come
        // first.
        Ground2dCollider->SetPath(0, std::move(outline));
    }
    // The cut mesh follows in the hole's next physics step.
    if (Hole)
        Hole->GetTransform().SetHasChanged(true);
}

void Ground::ApplyLevelOutline() {
    const auto& config = ZarnKit::Configurations::Configs::GulpaGameConfigs;
    if (!config || config->LevelData.empty())
        return;
    int index = Profile::Level();
    // A level row may point to another entry than the level number itself; without a row the
    // number is used directly.
    if (auto row = EventManager::DoFireGetLevelDataEvent(index))
        index = row->LevelIndex;
    // Negative values become 0 before the cast, which would otherwise turn them into huge numbers.
    // Past the end the last entry is used: index 7 of 3 entries gives 2. The empty check above
    // keeps size() - 1 from wrapping.
    const std::size_t i =
        std::min(static_cast<std::size_t>(std::max(index, 0)), config->LevelData.size() - 1);
    SetOutline(config->LevelData[i].Outline);
    if (GeneratedMeshCollider)
        if (auto* renderer = GeneratedMeshCollider->GetComponent<Engine::MeshRenderer>())
            renderer->Colour = config->LevelData[i].GroundColor;
}

Ground* Ground::Create(Engine::Transform* parent, std::vector<Engine::Vector2> outline) {
    Engine::GameObject* root = Engine::GameObject::Create("Ground", parent);
    auto* ground = root->AddComponent<Ground>();
    ground->GroundCollider = root->AddComponent<Engine::BoxCollider>();
    Engine::GameObject* shape = Engine::GameObject::Create("Ground2D", &root->GetTransform());
    ground->Ground2dCollider = shape->AddComponent<Engine::PolygonCollider2D>();
    Engine::GameObject* generated =
        Engine::GameObject::Create("GeneratedGround", &root->GetTransform());
    ground->GeneratedMeshCollider = generated->AddComponent<Engine::TiledGroundCollider>();
    ground->Bounds = root->AddComponent<LevelBounds>();
    // The whole outline, opening included: the pit is seen through the opening.
    ground->Mask = Engine::GameObject::Create("GroundMask", &root->GetTransform())
                       ->AddComponent<Engine::MeshRenderer>();
    ground->Mask->Masking = Engine::MaskRole::Mask;
    ground->Mask->Lit = false;
    // Comes last because SetOutline skips parts that are still null. Hole is not set here, so this
    // call flags no rebuild.
    ground->SetOutline(std::move(outline));
    return ground;
}

std::vector<Engine::Vector2> HoleOutline(int points, float radius) {
    std::vector<Engine::Vector2> path;
    path.reserve(static_cast<std::size_t>(points));
    for (int i = 0; i < points; ++i) {
        // The minus sign makes the path clockwise: 4 points at radius 0.5 run (0.5, 0), (0, -0.5),
        // (-0.5, 0), (0, 0.5). Zero points give an empty path; a negative count must not be
        // passed, as the reserve above would ask for a huge size.
        const float a =
            -2.f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(points);
        path.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
    return path;
}

}  // namespace Gulpa

#include "Game/Hole/Ground/GroundMaterialController.h"

#include "Engine/Render/MeshRenderer.h"
#include "Game/Data/Profile.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

using ZarnKit::Events::EventManager;

void GroundMaterialController::OnEnable() {
    EventManager::OnGameLoadingComplete +=
        ZarnKit::Events::Action<>(this, &GroundMaterialController::UpdateGround);
}

void GroundMaterialController::OnDisable() {
    EventManager::OnGameLoadingComplete -=
        ZarnKit::Events::Action<>(this, &GroundMaterialController::UpdateGround);
}

void GroundMaterialController::UpdateGround() {
    if (!GroundRenderer || LevelMaterials.empty())
        return;
    const int level = Profile::Level();
    const std::size_t index = level >= 0 && level < static_cast<int>(LevelMaterials.size())
                                  ? static_cast<std::size_t>(level)
                                  : LevelMaterials.size() - 1;
    GroundRenderer->SharedMaterial = LevelMaterials[index];
    if (auto* renderer = GroundRenderer->GetComponent<Engine::MeshRenderer>())
        renderer->Colour = LevelMaterials[index].Colour;
}

}  // namespace Gulpa

#pragma once
// The hole's effects: booster pop-ups, the size ray, and the particle effects of the power and
// magnet boosters. Every reference is optional; an unset one is skipped.
#include "Engine/Core/Component.h"
#include "Engine/Core/Template.h"
#include "Engine/Effects/ParticleEffect.h"

namespace Gulpa {

class HoleVfx : public Engine::Component {
public:
    Engine::Transform* TimePopupContainer = nullptr;
    Engine::Template TimeBoosterVfxPrefab;  // carries a ScoreFlyEffect for its number text
    Engine::Transform* SizeVfxLightRay = nullptr;
    Engine::ParticleEffect* SizeVfxRays = nullptr;
    Engine::ParticleEffect* PowerBoosterVfx = nullptr;
    Engine::Transform* SpeedPopupContainer = nullptr;
    Engine::Template SpeedBoosterVfxPrefab;
    Engine::Transform* SizeTextPopupContainer = nullptr;
    Engine::Template SizeTextVfxPrefab;
    Engine::ParticleEffect* MagnetVfx = nullptr;

    // "+<r>s" in a new time pop-up; its own animation fades and removes it.
    void ShowTimeBoosterVfx(int r);
    void ShowSizeBoosterVfx();
    void ShowPowerBoosterVfx();
    // Pop-ups that remove themselves after 2 s.
    void ShowSpeedBoosterVfx();
    void ShowSizeTextVfx();
    void ShowMagnetBoosterVfx(bool show);

private:
    static void SpawnTemporary(const Engine::Template& prefab, Engine::Transform* container);
};

}  // namespace Gulpa

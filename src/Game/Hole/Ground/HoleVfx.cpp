/*
 * Plays the hole's booster effects in three ways: pop-ups instantiated under a container, a
 * tweened light ray, and particle effects already in the scene.
 */
#include "Game/Hole/Ground/HoleVfx.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Text/Culture.h"
#include "Engine/Tween/Tweens.h"
#include "UI/ScoreFlyEffect.h"

namespace Gulpa {

void HoleVfx::SpawnTemporary(const Engine::Template& prefab, Engine::Transform* container) {
    if (!prefab.Build || !container)
        return;
    // The delayed destroy is set at once, so no caller has to keep track of the pop-up.
    Engine::Destroy(Engine::Instantiate(prefab, container), 2.f);
}

void HoleVfx::ShowTimeBoosterVfx(int r) {
    if (!TimeBoosterVfxPrefab.Build || !TimePopupContainer)
        return;
    Engine::GameObject* popup = Engine::Instantiate(TimeBoosterVfxPrefab, TimePopupContainer);
    if (auto* fly = popup->GetComponentInChildren<ScoreFlyEffect>(true); fly && fly->NumberText)
        fly->NumberText->SetText("+" + Engine::Culture::Current().FormatInt(r) + "s");
}

void HoleVfx::ShowSizeBoosterVfx() {
    if (SizeVfxLightRay) {
        // Killing the earlier run first lets a second booster restart the ray cleanly. Only y is
        // animated, from 0 to 1 in 0.2 s and, after a 0.1 s pause, back to 0 in 0.15 s; x and z
        // keep their values.
        Engine::Tweens::Kill(*SizeVfxLightRay);
        Engine::Transform& ray = *SizeVfxLightRay;
        const Engine::Vector3 s = ray.LocalScale();
        ray.SetLocalScale({s.x, 0.f, s.z});
        // The sequence takes the ray as its target so that the Kill above can find it.
        Engine::Tweens::NewSequence()
            .Append(Engine::Tweens::Scale(ray, Engine::Vector3(s.x, 1.f, s.z), 0.2f))
            .Append(
                Engine::Tweens::Scale(ray, Engine::Vector3(s.x, 0.f, s.z), 0.15f).SetDelay(0.1f))
            .SetTarget(ray);
    }
    if (SizeVfxRays) {
        // Stopping first makes an effect that is still playing start over.
        SizeVfxRays->Stop();
        SizeVfxRays->Play();
    }
}

void HoleVfx::ShowPowerBoosterVfx() {
    if (PowerBoosterVfx)
        PowerBoosterVfx->Play();
}

void HoleVfx::ShowSpeedBoosterVfx() {
    SpawnTemporary(SpeedBoosterVfxPrefab, SpeedPopupContainer);
}

void HoleVfx::ShowSizeTextVfx() {
    SpawnTemporary(SizeTextVfxPrefab, SizeTextPopupContainer);
}

void HoleVfx::ShowMagnetBoosterVfx(bool show) {
    if (!MagnetVfx)
        return;
    if (show)
        MagnetVfx->Play();
    else
        MagnetVfx->Stop();
}

}  // namespace Gulpa

/*
 * Builds a template whose lambda assembles a projectile on a given root object: mesh, trail child
 * and a hidden impact child, all wired into one FireVfx. The impact's particle settings are
 * derived from the model's radius, duration and colour.
 */
#include "Game/Boss/ProjectileTemplate.h"

#include <algorithm>

#include "Engine/Core/GameObject.h"
#include "Engine/Effects/ParticleEffect.h"
#include "Engine/Render/TrailRenderer.h"
#include "Game/Boss/FireVfx.h"
#include "Game/Data/ModelParts.h"

namespace Gulpa {

namespace {

Engine::Color Transparent(Engine::Color colour) {
    colour.a = 0.f;
    return colour;
}

// One burst that reaches the impact radius within the impact's duration.
Engine::ParticleSettings ImpactSettings(const ProjectileModel& model) {
    Engine::ParticleSettings s;
    s.Duration = model.ImpactDuration;
    s.Looping = false;
    s.PlayOnAwake = true;
    s.EmissionRate = 0.f;
    // All 16 particles leave at time 0; the steady emission rate is 0, and MaxParticles matches
    // the burst.
    s.Bursts = {{0.f, 16}};
    s.Shape = Engine::ParticleShape::Sphere;
    s.LifetimeMin = s.LifetimeMax = model.ImpactDuration;
    // Distance over time: radius 2 in 0.5 s gives speed 4, with the slowest particles at 2 ending
    // halfway out. A duration of 0 gives speed 0 instead of a division by zero.
    const float speed =
        model.ImpactDuration > 0.f ? model.ImpactRadius / model.ImpactDuration : 0.f;
    s.SpeedMin = 0.5f * speed;
    s.SpeedMax = speed;
    s.StartSizeMin = s.StartSizeMax = 0.4f * model.ImpactRadius;
    s.StartColor = model.ImpactColour;
    s.EndColor = Transparent(model.ImpactColour);
    s.MaxParticles = 16;
    return s;
}

}  // namespace

Engine::Template ProjectileTemplate(std::shared_ptr<const ProjectileModel> model) {
    if (!model)
        model = std::make_shared<const ProjectileModel>();
    // The lambda holds the shared pointer by value, so the model lives as long as the template.
    return {model->Name.empty() ? std::string("Projectile") : model->Name,
            [model](Engine::GameObject& root) {
                auto* renderer = root.AddComponent<Engine::MeshRenderer>();
                renderer->Parts = RenderParts(model->Parts);
                auto* vfx = root.AddComponent<FireVfx>();
                vfx->model = renderer;
                vfx->trail = Engine::GameObject::Create("Trail", &root.GetTransform());
                auto* trail = vfx->trail->AddComponent<Engine::TrailRenderer>();
                trail->Colour = model->TrailColour;
                trail->Width = model->TrailWidth;
                trail->Lifetime = model->TrailTime;
                vfx->fireVfxGO = Engine::GameObject::Create("Impact", &root.GetTransform());
                vfx->fireVfxGO->AddComponent<Engine::ParticleEffect>()->Settings =
                    ImpactSettings(*model);
                vfx->fireVfxGO->SetActive(false);
            }};
}

}  // namespace Gulpa

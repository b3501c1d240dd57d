/*
 * Keeps a list of collectable bodies, filled and emptied by the trigger callbacks, and applies
 * forces to them in each physics step. The list holds Refs, so a body destroyed while listed is
 * skipped.
 */
#include "Game/Hole/Ground/Magnet.h"

#include <algorithm>

#include "Engine/Core/GameObject.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Layers.h"

namespace Gulpa {

void Magnet::FixedUpdate() {
    const Engine::Vector3 m = GetTransform().Position();
    for (const Engine::Ref<Engine::Rigidbody>& ref : _detectedRbs) {
        Engine::Rigidbody* body = ref.Get();
        if (!body)
            continue;  // destroyed meanwhile
        const Engine::Vector3 b = body->GetTransform().Position();
        // The offset vector is not normalised, so the pull grows with distance: a body 2 units
        // away along x gets (10, -1.25, 0) with the default values.
        body->AddForce((m - b + Engine::Vector3(0.f, Offset_Y, 0.f)) * MagnetForce,
                       Engine::ForceMode::Force);
        if (glm::length(m - b) < kCloseDistance)
            body->AddForce({0.f, -MagnetForce * kDownPullFactor, 0.f}, Engine::ForceMode::Force);
    }
}

// The scale is rewritten every frame, so a changed MagnetArea takes effect at once and a scale set
// elsewhere does not last.
void Magnet::LateUpdate() {
    GetTransform().SetLocalScale({MagnetArea, MagnetArea, MagnetArea});
}

void Magnet::OnDisable() {
    // A deactivated trigger is left without exits: whatever is listed now would otherwise be pulled
    // from anywhere once the magnet is back, and listed again by the new enters.
    _detectedRbs.clear();
}

void Magnet::OnTriggerEnter(Engine::Collider& other) {
    Engine::GameObject& object = other.GetGameObject();
    if (object.Layer() != Engine::Layers::kCollectable)
        return;
    Engine::Rigidbody* body = object.GetComponent<Engine::Rigidbody>();
    if (!body)
        return;
    // Forces do not move a kinematic body.
    body->SetIsKinematic(false);
    _detectedRbs.emplace_back(body);
}

void Magnet::OnTriggerExit(Engine::Collider& other) {
    Engine::GameObject& object = other.GetGameObject();
    if (object.Layer() != Engine::Layers::kCollectable)
        return;
    Engine::Rigidbody* body = object.GetComponent<Engine::Rigidbody>();
    if (!body)
        return;
    // One exit removes one entry, matching the one that each enter adds.
    const auto found = std::find_if(_detectedRbs.begin(), _detectedRbs.end(),
                                    [body](const auto& ref) { return ref.Get() == body; });
    if (found != _detectedRbs.end())
        _detectedRbs.erase(found);
}

}  // namespace Gulpa

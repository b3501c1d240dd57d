#pragma once
// A debugging aid on the boss's collider: it only writes what touches the boss to the log.
#include "Engine/Core/Component.h"

namespace Gulpa {

class BoosTriggerDetector : public Engine::Component {
protected:
    void Start() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace Gulpa

#pragma once
// The final trigger on the boss's path. When the boss's collider (tag "Boss") enters it, every
// shooter fires the rest of its bullets and the boss picks its trigger ending on its next frame.
// In the zero-bullet fight the boss walks through it without effect.
#include "Engine/Core/Component.h"

namespace Gulpa {

class ShootAllTrigger : public Engine::Component {
public:
    static constexpr const char* kBossTag = "Boss";
    // Set once the boss has reached the trigger in this fight; cleared by the boss at its reset.
    static inline bool reachedTrigger = false;

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace Gulpa

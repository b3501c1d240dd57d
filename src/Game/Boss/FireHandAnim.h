#pragma once
// The tap hint hand on the first shooter: it pulses (scale up and back, forever) while shown, and
// when it goes away it lets the next fight show it again.
#include "Engine/Core/Component.h"
#include "Engine/Math/Vector.h"

namespace Gulpa {

class FireHandAnim : public Engine::Component {
public:
    Engine::Transform* hand = nullptr;
    Engine::Vector3 enlargeSize{2.f, 2.f, 2.f};
    float duration = 2.f;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Gulpa

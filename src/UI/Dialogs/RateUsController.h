#pragma once
// Offers the rate-the-game prompt. On its first frame and after every completed attempt
// (OnGameCompleted, while active) it shows the prompt panel once the player has reached the level
// from which the prompt is due: level number (index + 1) at least the larger of the remote
// rateus_start_level and the stored LastRateUsLevel. The prompt's buttons move that level on
// (see ViewRateUs).
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"

namespace Gulpa {

class RateUsController : public Engine::Component {
public:
    Engine::GameObject* pnlRateUs = nullptr;

    // Whether the prompt is due at the profile's current level.
    static bool IsRateUsDue();
    void CheckForRateUs();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Gulpa

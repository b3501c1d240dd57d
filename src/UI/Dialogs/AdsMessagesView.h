#pragma once
// The short toast that tells the player no advertisement is available. Its object survives scene
// loads and starts hidden. On the hub's OnAdNotAvailable (while active) the box restarts at the
// toast's centre with scale 0, pops to full size in 0.2 s while it rises to a local height of 150
// over 2 s, shrinks back to 0 in 0.2 s from 1.2 s on, and the toast hides when the rise ends.
// A second announcement while it runs starts it over. Tweens run in game time.
#include "Engine/Core/Component.h"
#include "UI/Dialogs/AdsMessagesViewRefs.h"

namespace Gulpa {

class AdsMessagesView : public Engine::Component {
public:
    static constexpr float kPopSeconds = 0.2f;
    static constexpr float kRiseHeight = 150.f;
    static constexpr float kRiseSeconds = 2.f;
    static constexpr float kShrinkDelaySeconds = 1.2f;

    AdsMessagesViewRefs* m_Refs = nullptr;

    void OnAdNotAvailable();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Gulpa

#pragma once
// A pop-up's own animation: from where it was placed it rises by Rise pixels over Seconds of
// unscaled time (easing out), and its graphics fade out over the last FadeFraction of that
// time. Every activation starts the flight again from the same place (pooled pop-ups are
// switched off and on again). With DestroyWhenDone the pop-up removes itself when it has flown,
// for pop-ups that nothing else takes back.
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Math/Vector.h"

namespace Engine {
class Graphic;
class RectTransform;
}  // namespace Engine

namespace Gulpa {

class PopupFlight : public Engine::Component {
public:
    float Rise = 120.f;
    float Seconds = 1.6f;
    float FadeFraction = 0.4f;
    bool DestroyWhenDone = false;
    // Where this flight starts, from the pop-up's home (set before activating it).
    Engine::Vector2 Offset{0.f};

    void OnEnable() override;
    void Update() override;

private:
    void Apply(float t);

    Engine::RectTransform* _rect = nullptr;
    Engine::Vector2 _home{0.f};
    std::vector<Engine::Graphic*> _graphics;
    std::vector<float> _alphas;
    float _elapsed = 0.f;
    bool _done = false;
};

}  // namespace Gulpa

#pragma once
// The currency bar: the coin and gem counters. On the tutorial level it stays hidden from its
// first frame until the first attempt reward is given, and visible from then on.
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"

namespace Gulpa {

class CurrencyUi : public Engine::Component {
public:
    Engine::GameObject* CoinsView = nullptr;
    Engine::GameObject* GemsView = nullptr;

    // Hub handler: an attempt reward was given (score and target are not read).
    void ShowCurrencyViews(float score, float target);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void SetViewsActive(bool active);
};

}  // namespace Gulpa

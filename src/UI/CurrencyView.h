#pragma once
// One balance counter of the currency bar. While its object is active it rewrites its text in the
// short number notation whenever the hub announces a currency change (whichever currency the event
// names: each counter shows its own CurrencyType). Becoming active does not refresh it; a counter
// without a text ignores refreshes.
#include "Engine/Core/Component.h"
#include "Engine/UI/Graphic.h"
#include "Kit/Types/SharedTypes.h"

namespace Gulpa {

class CurrencyView : public Engine::Component {
public:
    Engine::Text* ViewText = nullptr;
    Currency cType = Currency::Coins;

    // Writes the stored balance of cType.
    void UpdateCurrency(Currency changed);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Gulpa

/*
 * Keeps one balance text current by listening to the hub's currency event for as long as the
 * component is enabled.
 */
#include "UI/CurrencyView.h"

#include "Kit/Currency/CurrencyManager.h"
#include "Kit/Events/EventManager.h"
#include "Kit/Utility/Utility.h"

namespace Gulpa {

using ZarnKit::Events::Action;
using ZarnKit::Events::EventManager;

void CurrencyView::OnEnable() {
    EventManager::OnUpdateCurrency += Action<Currency>(this, &CurrencyView::UpdateCurrency);
}

void CurrencyView::OnDisable() {
    EventManager::OnUpdateCurrency -= Action<Currency>(this, &CurrencyView::UpdateCurrency);
}

void CurrencyView::UpdateCurrency(Currency /*changed*/) {
    if (!ViewText)
        return;
    // The balance is read afresh from the currency manager on each event, so a missed event is
    // made good by the next one.
    const auto balance = static_cast<float>(ZarnKit::Currency::CurrencyManager::GetCurrency(cType));
    ViewText->SetText(ZarnKit::Utility::ConvertToMetricPrefixNotation(balance));
}

}  // namespace Gulpa

#include "UI/Dialogs/ViewRateUs.h"

#include <algorithm>
#include <limits>

#include "Game/Configurations/RemoteConfig.h"
#include "Game/Data/GlobalPrefs.h"
#include "Game/Data/Profile.h"
#include "Platform/Store/StorePage.h"

namespace Gulpa {

namespace {

// Adds a listener that calls method while the view lives; returns its id (0 without a button).
int Listen(Engine::Button* button, ViewRateUs* view, void (ViewRateUs::*method)()) {
    if (!button)
        return 0;
    Engine::Ref<ViewRateUs> self(view);
    return button->OnClick().AddListener([self, method] {
        if (self)
            (self.Get()->*method)();
    });
}

void StopListening(Engine::Button* button, int& id) {
    if (button && id)
        button->OnClick().RemoveListener(id);
    id = 0;
}

}  // namespace

void ViewRateUs::OnEnable() {
    _closeListener = Listen(btnClose, this, &ViewRateUs::OnCloseClick);
    _rateListener = Listen(btnRateUs, this, &ViewRateUs::OnRateUsClick);
}

void ViewRateUs::OnDisable() {
    StopListening(btnClose, _closeListener);
    StopListening(btnRateUs, _rateListener);
}

void ViewRateUs::OnCloseClick() {
    // Summed wide and limited: a huge remote interval must not overflow the stored level.
    const long long interval = ZarnKit::Configurations::RemoteConfig::rateus_level_interval;
    const long long next = static_cast<long long>(Profile::Level()) + interval + 1;
    GlobalPrefs::SetLastRateUsLevel(static_cast<int>(std::clamp<long long>(
        next, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
    HidePanel();
}

void ViewRateUs::OnRateUsClick() {
    Platform::StorePage::OpenOwnPage();
    GlobalPrefs::SetLastRateUsLevel(kRatedLevel);
    HidePanel();
}

void ViewRateUs::HidePanel() {
    if (pnlRateUs)
        pnlRateUs->SetActive(false);
}

}  // namespace Gulpa

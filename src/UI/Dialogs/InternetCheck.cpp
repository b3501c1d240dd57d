/*
 * Repeats a reachability check in real time and switches the overlay, the try-again listener and
 * the game's time scale together. The automatic loop and the button share CheckInternet, so both
 * lead to the same two states.
 */
#include "UI/Dialogs/InternetCheck.h"

#include "Engine/Time/Time.h"
#include "Game/Configurations/RemoteConfig.h"
#include "Kit/Utility/Utility.h"

namespace Gulpa {

void InternetCheck::Start() {
    if (internetDialog)
        internetDialog->SetActive(false);
    if (ZarnKit::Configurations::RemoteConfig::enable_no_internet)
        StartRoutine(CheckRepeatedly());
}

Engine::Routine InternetCheck::CheckRepeatedly() {
    co_await Engine::WaitForSecondsRealtime(kFirstCheckSeconds);
    while (true) {
        CheckInternet();
        co_await Engine::WaitForSecondsRealtime(kCheckSeconds);
    }
}

void InternetCheck::CheckInternet() {
    if (ZarnKit::Utility::IsInternetAvailable())
        HideInternetDialog();
    else
        ShowInternetDialog();
}

void InternetCheck::ShowInternetDialog() {
    if (internetDialog)
        internetDialog->SetActive(true);
    // Each failed check comes through here, so the stored id guards against adding a second
    // listener while the device stays offline.
    if (tryAgainButton && !_tryAgainListener) {
        Engine::Ref<InternetCheck> self(this);
        _tryAgainListener = tryAgainButton->OnClick().AddListener([self] {
            if (self)
                self->CheckInternet();
        });
    }
    Engine::Time::SetTimeScale(kOfflineTimeScale);
}

void InternetCheck::HideInternetDialog() {
    if (internetDialog)
        internetDialog->SetActive(false);
    if (tryAgainButton && _tryAgainListener)
        tryAgainButton->OnClick().RemoveListener(_tryAgainListener);
    // Clearing the id lets the next offline spell attach the listener again.
    _tryAgainListener = 0;
    Engine::Time::SetTimeScale(1.f);
}

}  // namespace Gulpa

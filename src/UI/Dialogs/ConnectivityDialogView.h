#pragma once
// The dialog that blocks play while the device is offline. Its object survives scene loads. From
// the hub's OnStartConnectionUpdate on, it polls the device's reachability: first after 3 s of
// real time, then every second; each poll stores ConnectionStatus and shows the dialog when
// offline or hides it when online. The OK button and the hub's OnCheckInternetConnectivity query
// re-run the check against the last polled status without polling. Showing and hiding are
// reported to analytics ("no_internet_dialog") once per change of visibility.
//
// A second OnStartConnectionUpdate starts a second poll beside the first; both end with the
// object. Subscriptions follow the active state.
#include <string_view>

#include "Engine/Core/Component.h"
#include "Engine/Routines/Routine.h"
#include "UI/Dialogs/ConnectivityDialogViewRefs.h"

namespace Gulpa {

class ConnectivityDialogView : public Engine::Component {
public:
    static constexpr std::string_view kAnalyticsName = "no_internet_dialog";
    static constexpr double kFirstPollSeconds = 3.0;
    static constexpr double kPollSeconds = 1.0;

    ConnectivityDialogViewRefs* m_Refs = nullptr;

    // The last polled reachability (false until the first poll).
    bool ConnectionStatus() const { return _connectionStatus; }

    void StartConnectionStatusUpdate();
    // Hides the dialog when connected, shows it otherwise.
    void CheckConnection();
    // The answer of OnCheckInternetConnectivity: runs the check, returns ConnectionStatus.
    bool OnCheckForConnection();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine UpdateConnectionStatus();
    void Show();
    void Hide();

    bool _connectionStatus = false;
    int _okListener = 0;
};

}  // namespace Gulpa

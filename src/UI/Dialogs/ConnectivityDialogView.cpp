/*
 * Polls reachability in a routine and shows or hides the offline dialog to match. The poll is the
 * one place that writes the stored status; the OK button and the hub's query only act on it
 * through CheckConnection. Show and Hide do nothing if the dialog is already in the wanted state.
 */
#include "UI/Dialogs/ConnectivityDialogView.h"

#include "Analytics/AnalyticsManager.h"
#include "Engine/Core/Template.h"
#include "Kit/Events/EventManager.h"
#include "Kit/Utility/Utility.h"
#include "UI/Dialogs/ConnectivityDialogViewRefs.h"

namespace Gulpa {

using ZarnKit::Events::Action;
using ZarnKit::Events::EventManager;
using ZarnKit::Events::Func;

void ConnectivityDialogView::Awake() {
    Engine::DontDestroyOnLoad(&GetGameObject());
}

void ConnectivityDialogView::OnEnable() {
    EventManager::OnStartConnectionUpdate +=
        Action<>(this, &ConnectivityDialogView::StartConnectionStatusUpdate);
    EventManager::OnCheckInternetConnectivity +=
        Func<bool>(this, &ConnectivityDialogView::OnCheckForConnection);
    if (m_Refs && m_Refs->m_OkButton) {
        // The click handler tests this Ref, so it never calls into a destroyed dialog.
        Engine::Ref<ConnectivityDialogView> self(this);
        _okListener = m_Refs->m_OkButton->OnClick().AddListener([self] {
            if (self)
                self->CheckConnection();
        });
    }
}

void ConnectivityDialogView::OnDisable() {
    EventManager::OnStartConnectionUpdate -=
        Action<>(this, &ConnectivityDialogView::StartConnectionStatusUpdate);
    EventManager::OnCheckInternetConnectivity -=
        Func<bool>(this, &ConnectivityDialogView::OnCheckForConnection);
    if (m_Refs && m_Refs->m_OkButton && _okListener)
        m_Refs->m_OkButton->OnClick().RemoveListener(_okListener);
    // Zero stands for no listener, so a later OnDisable does not try to remove an old id.
    _okListener = 0;
}

void ConnectivityDialogView::StartConnectionStatusUpdate() {
    StartRoutine(UpdateConnectionStatus());
}

Engine::Routine ConnectivityDialogView::UpdateConnectionStatus() {
    // Only the first wait is 3 s; the loop then switches to the one-second interval and has no
    // exit of its own.
    double wait = kFirstPollSeconds;
    while (true) {
        co_await Engine::WaitForSecondsRealtime(wait);
        // The status is stored before the check, because CheckConnection reads the member.
        _connectionStatus = ZarnKit::Utility::IsInternetAvailable();
        CheckConnection();
        wait = kPollSeconds;
    }
}

void ConnectivityDialogView::CheckConnection() {
    if (_connectionStatus)
        Hide();
    else
        Show();
}

bool ConnectivityDialogView::OnCheckForConnection() {
    // The query can change what is on screen as well as answer. Before the first poll the status
    // is still false, so it shows the dialog and returns false.
    CheckConnection();
    return _connectionStatus;
}

void ConnectivityDialogView::Show() {
    // Returning when the root is already active keeps the once-a-second poll from logging a shown
    // event each time.
    if (!m_Refs || !m_Refs->m_UIObject || m_Refs->m_UIObject->ActiveSelf())
        return;
    m_Refs->m_UIObject->SetActive(true);
    if (m_Refs->m_ConnectingText)
        m_Refs->m_ConnectingText->SetActive(false);
    if (m_Refs->m_Dialogue)
        m_Refs->m_Dialogue->SetActive(true);
    AnalyticsManager::LogUiShownEvent(kAnalyticsName);
}

void ConnectivityDialogView::Hide() {
    if (!m_Refs || !m_Refs->m_UIObject || !m_Refs->m_UIObject->ActiveSelf())
        return;
    m_Refs->m_UIObject->SetActive(false);
    AnalyticsManager::LogUiHiddenEvent(kAnalyticsName);
}

}  // namespace Gulpa

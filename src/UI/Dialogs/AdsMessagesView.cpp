/*
 * Plays the no-advertisement toast as three overlapping tweens on one box: a pop, a rise and a
 * delayed shrink. The hub event starts them, and the end of the rise hides the toast and resets
 * the box.
 */
#include "UI/Dialogs/AdsMessagesView.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Template.h"
#include "Engine/Tween/Tweens.h"
#include "Kit/Events/EventManager.h"
#include "UI/Dialogs/AdsMessagesViewRefs.h"

namespace Gulpa {

using ZarnKit::Events::AdNotAvailableEvent;
using ZarnKit::Events::EventManager;

void AdsMessagesView::Awake() {
    Engine::DontDestroyOnLoad(&GetGameObject());
    if (m_Refs && m_Refs->m_UIObject)
        m_Refs->m_UIObject->SetActive(false);
}

void AdsMessagesView::OnEnable() {
    EventManager::OnAdNotAvailable += AdNotAvailableEvent(this, &AdsMessagesView::OnAdNotAvailable);
}

void AdsMessagesView::OnDisable() {
    EventManager::OnAdNotAvailable -= AdNotAvailableEvent(this, &AdsMessagesView::OnAdNotAvailable);
}

void AdsMessagesView::OnAdNotAvailable() {
    if (!m_Refs || !m_Refs->m_UIObject || !m_Refs->m_Dialogue)
        return;
    Engine::GameObject* toast = m_Refs->m_UIObject;
    Engine::Transform& box = m_Refs->m_Dialogue->GetTransform();
    box.SetLocalPosition(Engine::Vector3(0.f));
    box.SetLocalScale(Engine::Vector3(0.f));
    // Tweens of an earlier announcement must go before new ones start, or an old shrink or rise
    // would cut the new showing short.
    Engine::Tweens::Kill(box);
    toast->SetActive(true);

    Engine::Tweens::Scale(box, 1.f, kPopSeconds);
    // The toast is a separate object from the box, so it is held by a Ref and tested when the rise
    // ends.
    Engine::Ref<Engine::GameObject> shown(toast);
    Engine::Transform* boxT = &box;
    Engine::Tweens::LocalMove(box, {0.f, kRiseHeight, 0.f}, kRiseSeconds).OnComplete([shown, boxT] {
        // The tween dies with the box, so the box is alive whenever this runs.
        if (shown)
            shown->SetActive(false);
        boxT->SetLocalPosition(Engine::Vector3(0.f));
    });
    // The shrink ends at 1.2 + 0.2 = 1.4 s, so the box has already vanished when the toast is
    // switched off at 2 s.
    Engine::Tweens::Scale(box, 0.f, kPopSeconds).SetDelay(kShrinkDelaySeconds);
}

}  // namespace Gulpa

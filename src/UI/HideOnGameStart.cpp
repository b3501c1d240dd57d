/*
 * Listens for the start of play only while enabled. Hiding the object also ends the subscription
 * through OnDisable, until something activates it again.
 */
#include "UI/HideOnGameStart.h"

#include "Engine/Core/GameObject.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

using ZarnKit::Events::Action;
using ZarnKit::Events::EventManager;

void HideOnGameStart::OnEnable() {
    EventManager::OnStartGame += Action<>(this, &HideOnGameStart::Hide);
}

void HideOnGameStart::OnDisable() {
    EventManager::OnStartGame -= Action<>(this, &HideOnGameStart::Hide);
}

void HideOnGameStart::Hide() {
    GetGameObject().SetActive(false);
}

}  // namespace Gulpa

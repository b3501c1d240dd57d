/*
 * Turns press and release events of the button on the same object into a held flag, which the
 * per-frame update converts into firing calls on the shooter.
 */
#include "Game/Boss/FireButtonController.h"

#include "Game/Boss/ShooterRef.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

void FireButtonController::OnEnable() {
    Engine::Button* button = Button();
    _downListener =
        button->OnPointerDownEvent().AddListener([this](const auto&) { OnPointerDown(); });
    _upListener = button->OnPointerUpEvent().AddListener([this](const auto&) { OnPointerUp(); });
}

void FireButtonController::OnDisable() {
    if (Engine::Button* button = Button()) {
        button->OnPointerDownEvent().RemoveListener(_downListener);
        button->OnPointerUpEvent().RemoveListener(_upListener);
    }
    // The release listener is gone by now, so a press still held would otherwise stay set and
    // resume firing at the next enable.
    isPressed = false;
}

void FireButtonController::OnPointerDown() {
    isPressed = true;
    if (!firstClick) {
        firstClick = true;
        ZarnKit::Events::EventManager::DoFireOnFirstClickEvent();
    }
}

void FireButtonController::OnPointerUp() {
    isPressed = false;
}

void FireButtonController::Update() {
    if (isPressed && Button()->IsSelected())
        shooterRef->OnTapFireEvent();
}

}  // namespace Gulpa

#pragma once
// The hold-to-fire input of one shooter's button: while the button is pressed and selected its
// shooter takes one firing step per frame. The first press of any fire button in a fight tells
// the boss to start walking (hub: OnFirstClick), even on an empty shooter.
#include "Engine/Core/Component.h"
#include "Engine/UI/Selectable.h"

namespace Gulpa {

class ShooterRef;

class FireButtonController : public Engine::Component {
public:
    ShooterRef* shooterRef = nullptr;
    bool isPressed = false;
    // Has any fire button been pressed in this fight; cleared by the boss at its reset.
    static inline bool firstClick = false;

    void OnPointerDown();
    void OnPointerUp();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Engine::Button* Button() const { return GetComponent<Engine::Button>(); }

    int _downListener = 0;
    int _upListener = 0;
};

}  // namespace Gulpa

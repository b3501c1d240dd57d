#pragma once
// The game's rules on top of the floating joystick on the same object: the first touch of every
// loaded level starts the attempt, and W/A/S/D steer while no finger is down.
#include "Engine/Core/Component.h"
#include "Engine/UI/FloatingJoystick.h"

namespace Gulpa {

class HoleJoystick : public Engine::Component {
public:
    // Shared by every joystick: cleared at each level load, set by the first touch.
    static bool HasTouchedBefore() { return _hasTouchedBefore; }
    // Every loaded level waits for a new first touch.
    static void ResetFirstTouch() { _hasTouchedBefore = false; }

    Engine::FloatingJoystick* Joystick() const { return _joystick; }
    bool IsPointerDown() const { return _pointerDown; }

    void SetupJoystick();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void PointerDown();
    void PointerUp();

    static inline bool _hasTouchedBefore = false;
    Engine::FloatingJoystick* _joystick = nullptr;
    int _downListener = 0;
    int _upListener = 0;
    bool _pointerDown = false;
};

}  // namespace Gulpa

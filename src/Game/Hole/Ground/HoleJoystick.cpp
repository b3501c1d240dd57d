/*
 * Watches the joystick's pointer events to start the attempt on the first touch, and feeds the
 * keys into the same joystick otherwise. The first-touch flag is static, so HoleController can
 * reset it even while this component is disabled and not subscribed.
 */
#include "Game/Hole/Ground/HoleJoystick.h"

#include "Analytics/AnalyticsManager.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Input/Input.h"
#include "Game/Data/Profile.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

using ZarnKit::Events::Action;
using ZarnKit::Events::EventManager;

void HoleJoystick::Awake() {
    _joystick = GetComponent<Engine::FloatingJoystick>();
}

void HoleJoystick::OnEnable() {
    EventManager::OnGameLoadingComplete += Action<>(this, &HoleJoystick::SetupJoystick);
    if (!_joystick)
        return;
    _downListener = _joystick->OnPointerDownEvent().AddListener(
        [this](const Engine::PointerEventData&) { PointerDown(); });
    _upListener = _joystick->OnPointerUpEvent().AddListener(
        [this](const Engine::PointerEventData&) { PointerUp(); });
}

void HoleJoystick::OnDisable() {
    EventManager::OnGameLoadingComplete -= Action<>(this, &HoleJoystick::SetupJoystick);
    // No release can arrive once the listeners are gone; a flag left set would make Update ignore
    // the keys after the next enable.
    _pointerDown = false;
    if (!_joystick)
        return;
    _joystick->OnPointerDownEvent().RemoveListener(_downListener);
    _joystick->OnPointerUpEvent().RemoveListener(_upListener);
}

void HoleJoystick::SetupJoystick() {
    ResetFirstTouch();
}

void HoleJoystick::PointerDown() {
    _pointerDown = true;
    // The start event and the tutorial's hiding fire once per reset, however often the finger
    // comes down again.
    if (_hasTouchedBefore)
        return;
    EventManager::DoFireStartGameEvent();
    EventManager::DoFireShowHideDragTutorialEvent(false);
    _hasTouchedBefore = true;
    if (Profile::Level() == 0)
        AnalyticsManager::LogTutorialDrag();
}

void HoleJoystick::PointerUp() {
    _pointerDown = false;
}

void HoleJoystick::Update() {
    if (_pointerDown || !_joystick)
        return;
    const Engine::Vector2 keys = Engine::Input::KeyAxis(Engine::KeyAxisKeys::Wasd());
    const bool anyHeld =
        Engine::Input::GetKey(Engine::KeyCode::W) || Engine::Input::GetKey(Engine::KeyCode::A) ||
        Engine::Input::GetKey(Engine::KeyCode::S) || Engine::Input::GetKey(Engine::KeyCode::D);
    // Zero is written too when no key is held, so the hole stops on release. Keys do not pass
    // through PointerDown and so do not start the attempt here.
    _joystick->SetDirection(anyHeld ? keys : Engine::Vector2(0.f));
}

}  // namespace Gulpa

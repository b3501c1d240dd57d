#pragma once
// A behaviour attached to a game object. The world calls its lifecycle operations:
//   Awake      once, when its object is first active in the hierarchy;
//   OnEnable   each time it becomes active and enabled;
//   Start      once, before its first Update, while it is active and enabled;
//   FixedUpdate / Update / LateUpdate  each fixed step / frame while active and enabled (a class
//              that keeps the empty default is called once and then left out of that phase);
//   OnDisable  each time it stops being active and enabled (also before destruction);
//   OnDestroy  once, when it is destroyed, if it was awoken.
//   OnTriggerEnter/Exit, OnCollisionEnter/Exit  after the physics step in which a collider of its
//              object started or stopped touching another (see Engine/Physics/PhysicsWorld.h).
// Deactivating the object stops the component's routines (they do not resume on reactivation);
// disabling only the component does not.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "Engine/Core/ComponentClass.h"
#include "Engine/Core/FramePhase.h"
#include "Engine/Core/Object.h"
#include "Engine/Routines/Routine.h"

namespace Engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return _live; }

    template <class T>
    T* GetComponent() const;

    // The index of this component's concrete class (Engine/Core/ComponentClass.h).
    std::uint32_t ClassIndex() const { return _classIndex; }

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Delayed calls by name, in game time. A repeating call never fires while the time scale is 0.
    // They keep running while the object is inactive; destroying the component cancels them.
    void Invoke(std::string name, float delay, std::function<void()> call);
    void InvokeRepeating(std::string name, float delay, float repeatRate,
                         std::function<void()> call);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;
    bool IsInvoking() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The empty defaults mark the phase idle, so the world stops calling them.
    virtual void FixedUpdate() { _idlePhases |= PhaseBit(FramePhase::Fixed); }
    virtual void Update() { _idlePhases |= PhaseBit(FramePhase::Update); }
    virtual void LateUpdate() { _idlePhases |= PhaseBit(FramePhase::Late); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

private:
    friend class World;
    friend class GameObject;
    friend class PhysicsWorld;  // delivers the trigger and collision callbacks

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _live = false;  // OnEnable ran, OnDisable not since
    bool _started = false;
    bool _startQueued = false;
    std::size_t _startIndex = 0;  // its place in the world's start queue while queued
    bool _destroyed = false;
    std::size_t _liveIndex = 0;
    std::array<std::size_t, kFramePhases> _phaseIndex{};  // its place in each phase's list
    std::uint8_t _idlePhases = 0;  // phases whose empty default it keeps (PhaseBit)
    std::uint32_t _classIndex = ComponentClass::kNoIndex;  // set by GameObject::AddComponent
};

}  // namespace Engine

#include "Engine/Core/GameObject.h"

template <class T>
T* Engine::Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

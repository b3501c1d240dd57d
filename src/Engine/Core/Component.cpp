/*
 * Forwards a component's enabling, routines and delayed calls to the current world, passing the
 * component itself as their owner. Transform access and StartRoutine go through the owning game
 * object, which is null until one is attached, so a constructor can't use them.
 */
#include "Engine/Core/Component.h"

#include "Engine/Log/Debug.h"
#include "Engine/Loop/World.h"

namespace Engine {

Component::Component() : Object("") {}
Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}

void Component::SetEnabled(bool enabled) {
    World::Current().SetComponentEnabled(*this, enabled);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // A disabled component on an active object may still start routines; only the object's state
    // and destruction are checked. A refusal returns an empty handle, which StopRoutine ignores.
    if (!_gameObject->ActiveInHierarchy() || _destroyed) {
        Debug::LogWarning("Routine couldn't be started because the game object '" +
                          _gameObject->Name() + "' is inactive");
        return {};
    }
    return World::Current().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (handle)
        World::Current().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    World::Current().Routines().StopAll(*this);
}

void Component::Invoke(std::string name, float delay, std::function<void()> call) {
    // The -1 takes the place of the repeat rate that InvokeRepeating passes.
    World::Current().Routines().Invoke(*this, std::move(name), delay, -1.0, std::move(call));
}

void Component::InvokeRepeating(std::string name, float delay, float repeatRate,
                                std::function<void()> call) {
    World::Current().Routines().Invoke(*this, std::move(name), delay, repeatRate, std::move(call));
}

void Component::CancelInvoke(const std::string& name) {
    World::Current().Routines().CancelInvoke(*this, &name);
}

void Component::CancelInvoke() {
    // A null name stands for every delayed call of this component, as it does in IsInvoking.
    World::Current().Routines().CancelInvoke(*this, nullptr);
}

bool Component::IsInvoking(const std::string& name) const {
    return World::Current().Routines().IsInvoking(*this, &name);
}

bool Component::IsInvoking() const {
    return World::Current().Routines().IsInvoking(*this, nullptr);
}

}  // namespace Engine

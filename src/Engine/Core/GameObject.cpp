/*
 * Forwards creation, activation and attachment to the current World, and answers searches by
 * walking the World's objects.
 */
#include "Engine/Core/GameObject.h"

#include "Engine/Core/Component.h"
#include "Engine/Loop/World.h"

namespace Engine {

GameObject::GameObject(std::string name) : Object(std::move(name)), _transform(*this) {}

// Defaulted here, where Component is a complete type, as destroying the unique_ptrs in _components
// requires.
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Current().CreateObject(std::move(name), parent);
}

namespace {

GameObject* FindFirst(const std::function<bool(const GameObject&)>& match) {
    GameObject* found = nullptr;
    World::Current().ForEachObject([&](GameObject& o) {
        // The callback cannot end the walk, so the test of found keeps the first match while later
        // objects are passed over.
        if (!found && o.ActiveInHierarchy() && match(o))
            found = &o;
    });
    return found;
}

}  // namespace

GameObject* GameObject::Find(std::string_view name) {
    return FindFirst([&](const GameObject& o) { return o.Name() == name; });
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return FindFirst([&](const GameObject& o) { return o.CompareTag(tag); });
}

void GameObject::SetActive(bool active) {
    World::Current().SetActive(*this, active);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    World::Current().AttachComponent(*this, std::move(component));
}

// The token reads false once World has marked the component dead, even while _components still
// holds it.
bool GameObject::IsDetached(const Component& c) {
    return !*c.LifeToken();
}

}  // namespace Engine

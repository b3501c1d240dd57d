#pragma once
// An object of the scene: a name, a layer, a tag, an active flag, a transform that places it in
// the hierarchy, and components. Game objects are owned by the world (roots) or by their parent;
// user code holds plain pointers while they live, or Ref<> where they may be destroyed.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Engine/Core/ComponentClass.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/Transform.h"

namespace Engine {

class Component;

class GameObject final : public Object {
public:
    // Creates an active object in the active scene (or under parent).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // The first active object with this name / tag, or nullptr.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);

    ~GameObject() override;

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    void SetActive(bool active);
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }

    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        raw->_classIndex = ComponentClass::IndexOf<T>();
        Attach(std::move(component));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = ComponentClass::As<T>(c.get()); t && !IsDetached(*c))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : _components)
            if (auto* t = ComponentClass::As<T>(c.get()); t && !IsDetached(*c))
                found.push_back(t);
        return found;
    }
    // Searches this object, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !_activeInHierarchy)
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (std::size_t i = 0; i < _transform.ChildCount(); ++i)
            if (T* t = _transform.GetChild(i).GetGameObject().GetComponentInChildren<T>(
                    includeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    template <class T>
    T* GetComponentInParent() {
        for (Transform* t = &_transform; t; t = t->Parent())
            if (T* c = t->GetGameObject().GetComponent<T>())
                return c;
        return nullptr;
    }

    std::size_t ComponentCount() const { return _components.size(); }

private:
    friend class World;
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component);
    static bool IsDetached(const Component& c);

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) {
        if (!includeInactive && !_activeInHierarchy)
            return;
        for (T* t : GetComponents<T>())
            found.push_back(t);
        for (std::size_t i = 0; i < _transform.ChildCount(); ++i)
            _transform.GetChild(i).GetGameObject().CollectInChildren(found, includeInactive);
    }

    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;  // set when the world places it
    int _layer = 0;
    std::string _tag = "Untagged";
    int _sceneHandle = 0;
};

}  // namespace Engine

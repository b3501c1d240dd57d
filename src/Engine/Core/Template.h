#pragma once
// A template is a factory for an object tree: instantiating it creates a root object with the
// template's name and lets Build add components and children to it. Awake and OnEnable of the
// whole tree run after Build has finished, so builders may wire references freely.
#include <functional>
#include <string>

#include "Engine/Math/Vector.h"

namespace Engine {

class GameObject;
class Transform;

struct Template {
    std::string Name;
    std::function<void(GameObject& root)> Build;
};

GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// Destruction happens after this frame's updates, or once delay seconds of game time have passed
// (counted from the call). Destroying an object destroys everything below it.
class Component;
void Destroy(GameObject* object, float delay = 0.f);
void Destroy(Component* component, float delay = 0.f);
// Destroys at once, with OnDisable and OnDestroy; for code that must not wait for the frame's end.
void DestroyImmediate(GameObject* object);
// Marks a root object to survive scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace Engine

#pragma once
// The no-advertisement toast's widgets; set in the scene, no logic.
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"

namespace Gulpa {

class AdsMessagesViewRefs : public Engine::Component {
public:
    Engine::GameObject* m_UIObject = nullptr;  // the toast root, shown and hidden
    Engine::GameObject* m_Dialogue = nullptr;  // the toast box that pops, rises and shrinks
};

}  // namespace Gulpa

#pragma once
// The no-internet dialog's widgets; set in the scene, no logic.
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/UI/Selectable.h"

namespace Gulpa {

class ConnectivityDialogViewRefs : public Engine::Component {
public:
    Engine::GameObject* m_UIObject = nullptr;        // the dialog root, shown and hidden
    Engine::GameObject* m_Dialogue = nullptr;        // the message box
    Engine::Button* m_OkButton = nullptr;            // re-runs the check
    Engine::GameObject* m_ConnectingText = nullptr;  // "connecting..." line, hidden when shown
};

}  // namespace Gulpa

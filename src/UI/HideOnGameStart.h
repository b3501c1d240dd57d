#pragma once
// Hides its object when play starts (the first touch of an attempt), for screens that belong to
// the moment before it, such as the booster tutorial pointing at widgets that hide then too.
#include "Engine/Core/Component.h"

namespace Gulpa {

class HideOnGameStart : public Engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Hide();
};

}  // namespace Gulpa

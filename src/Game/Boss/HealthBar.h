#pragma once
// The boss's health bar: a value bar whose maximum is the boss's starting health, and its fill
// graphic (green, or red on request).
#include "Engine/Core/Component.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/Selectable.h"

namespace Gulpa {

class HealthBar : public Engine::Component {
public:
    Engine::Slider* slider = nullptr;
    Engine::Image* image = nullptr;

    // Maximum and value.
    void SetMaxHealth(int health);
    void SetHealth(int health);
    void SetColor(bool isRed);

    float Value() const { return slider->Value(); }
    void SetValue(float value) { slider->SetValue(value); }
};

}  // namespace Gulpa

/*
 * Passes whole-number health to a float slider and tints its fill graphic.
 */
#include "Game/Boss/HealthBar.h"

namespace Gulpa {

void HealthBar::SetMaxHealth(int health) {
    // Maximum before value, so that a clamping slider would not cut the new value.
    slider->SetMaxValue(static_cast<float>(health));
    slider->SetValue(static_cast<float>(health));
}

void HealthBar::SetHealth(int health) {
    slider->SetValue(static_cast<float>(health));
}

void HealthBar::SetColor(bool isRed) {
    image->SetColor(isRed ? Engine::Color{1.f, 0.f, 0.f, 1.f} : Engine::Color{0.f, 1.f, 0.f, 1.f});
}

}  // namespace Gulpa

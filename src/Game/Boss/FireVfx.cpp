/*
 * Swaps a projectile's flying look for its impact effect.
 */
#include "Game/Boss/FireVfx.h"

namespace Gulpa {

void FireVfx::PlayFireVfx() {
    trail->SetActive(false);
    model->SetEnabled(false);
    fireVfxGO->SetActive(true);
}

}  // namespace Gulpa

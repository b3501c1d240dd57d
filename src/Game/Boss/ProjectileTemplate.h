#pragma once
// The object template of a projectile from its content record: the model's primitives, the
// trail behind it and an impact burst that waits inactive for the landing (FireVfx).
#include <memory>

#include "Engine/Core/Template.h"
#include "Game/Data/ShooterModels.h"

namespace Gulpa {

Engine::Template ProjectileTemplate(std::shared_ptr<const ProjectileModel> model);

}  // namespace Gulpa

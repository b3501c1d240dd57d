#pragma once
// The view configuration asset ("Assets/ViewConfigs"); it has no fields yet.

namespace ZarnKit::Configurations {

struct ViewConfig {};

}  // namespace ZarnKit::Configurations

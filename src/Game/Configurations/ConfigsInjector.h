#pragma once
// Fills the configuration registry one frame after its object starts, so that every object of
// the scene has been set up first.
#include "Engine/Core/Component.h"

namespace ZarnKit::Configurations {

class ConfigsInjector : public Engine::Component {
public:
    void LoadConfigs();

protected:
    void Start() override;

private:
    Engine::Routine InjectAfterOneFrame();
};

}  // namespace ZarnKit::Configurations

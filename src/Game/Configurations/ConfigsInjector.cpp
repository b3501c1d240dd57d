/*
 * Start only begins a routine, so until the next frame the registry fields stay null unless
 * LoadConfigs was called directly.
 */
#include "Game/Configurations/ConfigsInjector.h"

#include "Game/Configurations/Configs.h"

namespace ZarnKit::Configurations {

void ConfigsInjector::Start() {
    StartRoutine(InjectAfterOneFrame());
}

void ConfigsInjector::LoadConfigs() {
    Configs::LoadConfigs();
}

Engine::Routine ConfigsInjector::InjectAfterOneFrame() {
    co_await Engine::WaitForNextFrame();
    LoadConfigs();
}

}  // namespace ZarnKit::Configurations

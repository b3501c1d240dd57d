/*
 * Sets the engine's log threshold to Off when the component starts.
 */
#include "Game/Hole/Flow/DebugChecker.h"

#include "Engine/Log/Debug.h"

namespace Gulpa {

void DebugChecker::Start() {
    Engine::Debug::SetMinimumLevel(Engine::LogLevel::Off);
}

}  // namespace Gulpa

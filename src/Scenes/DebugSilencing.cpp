/*
 * Puts a DebugChecker on an object of its own when the setting is true; a missing setting counts
 * as false.
 */
#include "Scenes/DebugSilencing.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Resources/Settings.h"
#include "Game/Hole/Flow/DebugChecker.h"

namespace Gulpa::Scenes {

void AddDebugCheckerWhenAsked() {
    if (Engine::Settings::GetBool(kSilenceDebugLogSetting, false))
        Engine::GameObject::Create("DebugChecker")->AddComponent<DebugChecker>();
}

}  // namespace Gulpa::Scenes

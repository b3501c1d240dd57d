#pragma once
// Runs an action after a delay: a routine that the caller starts on one of its own components.
//
//     StartRoutine(ActionHelper::StartAction([this] { Retry(); }, 2.f));
#include <functional>

#include "Engine/Routines/Routine.h"

namespace ZarnKit {

class ActionHelper {
public:
    ActionHelper() = delete;
    // Waits delay seconds of game time, then calls action when there is one.
    static Engine::Routine StartAction(std::function<void()> action, float delay);
};

}  // namespace ZarnKit

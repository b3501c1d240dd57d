/*
 * The coroutine owns its copy of action, so the callable outlives the caller's temporary during
 * the wait.
 */
#include "Kit/Utility/ActionHelper.h"

namespace ZarnKit {

Engine::Routine ActionHelper::StartAction(std::function<void()> action, float delay) {
    co_await Engine::WaitForSeconds(delay);
    if (action)
        action();
}

}  // namespace ZarnKit

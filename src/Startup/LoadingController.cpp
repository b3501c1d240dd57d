/*
 * Starts the settings service and a random timer side by side, then loads the next scene. The
 * bar's fill tween is the timer, or a delayed call when no bar is set.
 */
#include "Startup/LoadingController.h"

#include "Engine/Random/Random.h"
#include "Engine/Scenes/SceneManager.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/UiTweens.h"
#include "Startup/RemoteAppConfigStore.h"

namespace Gulpa {

void LoadingController::Start() {
    RemoteAppConfigStore::StartService();
    Engine::Image* bar = _loadingRefs ? _loadingRefs->LoadingBarFill : nullptr;
    const float seconds = Engine::Random::Range(3.f, 4.f);
    if (!bar) {
        Engine::Tweens::DelayedCall(
            seconds, [] { Engine::SceneManager::LoadScene(kNextScene); }, false)
            .SetTarget(this);
        return;
    }
    bar->SetFillAmount(0.f);
    Engine::Tweens::FillAmount(*bar, 1.f, seconds).OnComplete([] {
        Engine::SceneManager::LoadScene(kNextScene);
    });
}

void LoadingController::OnDestroy() {
    // The delayed call is filed under this component and the fill tween under the bar, hence two
    // kills.
    Engine::Tweens::Kill(this);
    if (_loadingRefs && _loadingRefs->LoadingBarFill)
        Engine::Tweens::Kill(_loadingRefs->LoadingBarFill);
}

}  // namespace Gulpa

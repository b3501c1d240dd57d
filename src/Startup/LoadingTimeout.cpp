/*
 * Adds up frame time in Update until the limit, then hands over once to a routine that reports the
 * launch, fills the bar and loads the next scene. With the default TIME_OUT of 8 this takes about
 * 16.5 s: 8 counted, 0.5 waited, 8 for the bar.
 */
#include "Startup/LoadingTimeout.h"

#include "Analytics/AnalyticsManager.h"
#include "Engine/Log/Debug.h"
#include "Engine/Scenes/SceneManager.h"
#include "Engine/Time/Time.h"
#include "Engine/Tween/Tweens.h"
#include "Game/Configurations/RemoteConfig.h"
#include "Game/Data/GlobalPrefs.h"

namespace Gulpa {

using ZarnKit::Configurations::RemoteConfig;

void LoadingTimeout::Update() {
    if (isTimeOut)
        return;
    timeoutCounter += Engine::Time::DeltaTime();
    if (timeoutCounter >= TIME_OUT)
        TimeOut();
}

void LoadingTimeout::OnDestroy() {
    if (fill)
        Engine::Tweens::Kill(fill);
}

void LoadingTimeout::TimeOut() {
    Engine::Debug::Log(">>> Loading timeout, loading default values");
    // Stops Update from counting on and starting a second routine while the first one waits and
    // fills.
    isTimeOut = true;
    Engine::Debug::Log(
        ">>>>> Remote Configs <<<<<<\nGroupName:                          " +
        RemoteConfig::ab_test_group + "\nInterDelay:                         " +
        std::to_string(RemoteConfig::interstitialAdDelay) +
        "\nAdStartLevel:                       " + std::to_string(RemoteConfig::ad_start_level));
    StartRoutine(FillAndLoad());
}

Engine::Routine LoadingTimeout::FillAndLoad() {
    co_await Engine::WaitForSecondsRealtime(0.5);
    AnalyticsManager::LogFirstLaunchEvent();
    AnalyticsManager::LogSessionStartEvent();
    // The stored level counts from zero here: 0 is reported as level 1.
    AnalyticsManager::SetUserPropertiesEvent(GlobalPrefs::CurrentLevel() + 1);
    Engine::Image* bar = fill;
    Engine::Tweens::FloatTo([] { return 0.f; },
                            [bar](float value) {
                                // A missing bar skips the drawing; the scene load hangs on the
                                // tween's completion, not on the image.
                                if (bar)
                                    bar->SetFillAmount(value);
                            },
                            1.f, TIME_OUT, bar)
        .OnComplete([] {
            Engine::SceneManager::LoadScene(Engine::SceneManager::GetActiveScene().BuildIndex + 1);
        });
}

}  // namespace Gulpa

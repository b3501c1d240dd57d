/*
 * Runs two ways of ending the loading screen next to each other: the bar's tween and the confirmed
 * memory entry. Both arrive at EndLoading, where _ended lets the first one through and drops the
 * other. The remote configuration is started first but has no part in the ending, so its answer
 * may come after the scene has changed.
 */
#include "Startup/LoadingViewController.h"

#include "Ads/AdsManager.h"
#include "Analytics/AnalyticsManager.h"
#include "Engine/Log/Debug.h"
#include "Engine/Scenes/SceneManager.h"
#include "Engine/Text/Culture.h"
#include "Engine/Tween/Tweens.h"
#include "Game/Data/GlobalPrefs.h"
#include "Startup/RemoteConfigLocalCopy.h"

namespace Gulpa {

void ReportLaunchAndLoadNextScene() {
    AnalyticsManager::LogFirstLaunchEvent();
    AnalyticsManager::LogSessionStartEvent();
    AnalyticsManager::SetUserPropertiesEvent(GlobalPrefs::CurrentLevel() + 1);
    Engine::SceneManager::LoadScene(Engine::SceneManager::GetActiveScene().BuildIndex + 1);
}

void LoadingViewController::Start() {
    RemoteConfigLocalCopy::StartService();
    Engine::Image* bar = LoadingBarFill;
    Engine::Tweens::FloatTo([] { return 0.f; },
                            [bar](float value) {
                                if (bar)
                                    bar->SetFillAmount(value);
                            },
                            1.f, kLoadingSeconds, bar)
        .OnComplete([this] { EndLoading(); });
}

void LoadingViewController::OnDestroy() {
    if (LoadingBarFill)
        Engine::Tweens::Kill(LoadingBarFill);
}

void LoadingViewController::SetRAM() {
    // A missing input field is treated like an empty entry.
    const std::string entry = inputField ? inputField->GetText() : std::string();
    const auto value = Engine::Culture::Current().ParseInt(entry);
    AdsManager* ads = AdsManager::Instance();
    if (!value) {
        // The echo of the entry is cut to 32 characters, so a long paste cannot flood the log.
        Engine::Debug::LogWarning(
            "SetRAM: '" + entry.substr(0, 32) + "' is not an integer; the memory threshold stays " +
            (ads ? std::to_string(ads->AdShow_MemoryThershold) + " MB" : std::string("unset")));
        return;
    }
    Engine::Debug::Log("RAM " + std::to_string(*value));
    if (ads)
        ads->AdShow_MemoryThershold = *value;
    // The bar keeps running during this half second and may end the loading first.
    StartRoutine(EndLoadingAfterRealtime(0.5));
}

Engine::Routine LoadingViewController::EndLoadingAfterRealtime(double seconds) {
    co_await Engine::WaitForSecondsRealtime(seconds);
    EndLoading();
}

void LoadingViewController::EndLoading() {
    if (_ended)
        return;
    // Set before the report, so a later bar completion or a repeated confirm neither logs the
    // launch twice nor loads another scene.
    _ended = true;
    ReportLaunchAndLoadNextScene();
}

}  // namespace Gulpa

#pragma once
// The loading scene, the first of the build: the persistent objects (Scenes/PersistentObjects),
// a canvas with the loading view (its progress bar, the memory-threshold entry and its confirm
// button), the service's start-up check (FirebaseInitializer) and one loading component chosen
// by the setting
// "Startup.LoadingComponent": "LoadingViewController" (the default), "LoadingTimeout" or
// "LoadingController". An unknown name is reported and the default is used. The memory-threshold
// entry and its button show only when the debug setting "Startup.ShowRamThresholdField" is true
// (default false).
#include <string_view>

namespace Gulpa {
class AdsManager;
class AnalyticsManager;
class CorvokitInit;
class FirebaseInitializer;
class LoadingController;
class LoadingTimeout;
class LoadingView;
class LoadingViewController;
}  // namespace Gulpa

namespace Engine {
class Button;
class InputField;
}  // namespace Engine

namespace Gulpa::Scenes {

inline constexpr const char* kLoadingSceneName = "Loading";
inline constexpr const char* kShowRamThresholdSetting = "Startup.ShowRamThresholdField";

struct LoadingSceneRefs {
    LoadingView* View = nullptr;
    Engine::InputField* RamEntry = nullptr;
    Engine::Button* RamConfirm = nullptr;
    FirebaseInitializer* Initializer = nullptr;
    // Exactly one of the three is set.
    LoadingViewController* ViewController = nullptr;
    LoadingTimeout* Timeout = nullptr;
    LoadingController* Controller = nullptr;
    // The persistent objects built with this load (empty when an earlier load built them).
    AnalyticsManager* Analytics = nullptr;
    CorvokitInit* AnalyticsStartup = nullptr;
    AdsManager* Ads = nullptr;
};

LoadingSceneRefs BuildLoadingScene();

// Registers the loading scene and then the gameplay scene with the current world (once per
// world), so that the gameplay scene is the next of the build; returns the loading scene's index.
int RegisterLoadingScene();

// The references of the loading scene built last (empty once that scene's objects are gone).
const LoadingSceneRefs& LastLoadingScene();

}  // namespace Gulpa::Scenes

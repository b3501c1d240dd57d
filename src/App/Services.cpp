/*
 * Loads the first scene at the start; at the end, quits the world before flushing, so session-end
 * events get written.
 */
#include "App/Services.h"

#include "Analytics/PersistentAnalytics.h"
#include "Engine/Loop/World.h"
#include "Scenes/LoadingScene.h"

namespace Gulpa::App {

void StartGame() {
    Engine::World::Current().LoadSceneNow(Scenes::RegisterLoadingScene());
}

void StopServices() {
    Engine::World::Current().Quit();
    Analytics::FlushAnalytics();
}

}  // namespace Gulpa::App

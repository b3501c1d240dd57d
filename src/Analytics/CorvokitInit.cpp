#include "Analytics/CorvokitInit.h"

#include <memory>

#include "Analytics/AnalyticsSdks.h"
#include "Analytics/GAManager.h"
#include "Engine/Core/Template.h"
#include "Engine/Loop/World.h"
#include "Platform/Ads/MediationSdk.h"

namespace Gulpa {

namespace {
bool subscribed = false;
}  // namespace

void CorvokitInit::InitializeAnalytics() {
    GAManager::Initialize();
    Analytics::AnalyticsSdks::RunFirebaseAnalyticsInitialize();
}

bool CorvokitInit::Subscribed() {
    return subscribed;
}

void CorvokitInit::Reset() {
    subscribed = false;
}

void CorvokitInit::Start() {
    Engine::DontDestroyOnLoad(&GetGameObject());
    TrySubscribe();
}

void CorvokitInit::Update() {
    if (!subscribed)
        TrySubscribe();
}

void CorvokitInit::TrySubscribe() {
    if (subscribed)
        return;
    Platform::MediationSdk* mediation = Analytics::AnalyticsSdks::Mediation();
    if (!mediation)
        return;
    subscribed = true;
    // The handler runs on the SDK's delivery thread: it only posts to the main thread. The queue
    // outlives the world, so a late event is harmless.
    std::shared_ptr<Engine::MainThreadQueue> mainThread =
        Engine::World::Current().SharedMainThread();
    mediation->Events().Initialized.Add([mainThread](const Platform::MediationConfiguration&) {
        mainThread->Post([] { InitializeAnalytics(); });
    });
}

}  // namespace Gulpa

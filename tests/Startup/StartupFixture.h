#pragma once
// Launches of the loading scene against a loopback configuration server: a world on a simulated
// clock with the analytics recording, a private data folder and in-memory preferences that
// outlive each launch, a stub loading scene (index 0: the bar, the view and one loading
// component) and a stub gameplay scene (index 1, "Gameplay"). Each Launch is a new run of the
// program: a fresh service, the built-in RemoteConfig settings and fresh configuration assets.
#include <functional>
#include <string>
#include <string_view>

#include "Analytics/AnalyticsFixture.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Device/Device.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/Selectable.h"
#include "Game/Configurations/Configs.h"
#include "Platform/LoopbackServer.h"
#include "Platform/RemoteConfig/RemoteConfigService.h"
#include "Startup/RemoteAppConfigStore.h"
#include "Startup/ServiceStartup.h"
#include "UI/LoadingView.h"

namespace StartupTest {

using Gulpa::Service;
using Gulpa::Analytics::AnalyticsSdks;
using PlatformTest::LoopbackServer;

inline void ResetStartupState() {
    Platform::RemoteConfigService::ResetDefaultInstance();
    ZarnKit::Configurations::Configs::Reset();
    ZarnKit::Configurations::RemoteConfig::Reset();
    Gulpa::RemoteAppConfigStore::Reset();
    Engine::Device::Reset();
}

class StartupTest : public AnalyticsTest::AnalyticsTest {
protected:
    StartupTest() {
        ResetStartupState();
        Engine::Device::OverrideReachability(Engine::NetworkReachability::ViaLocalAreaNetwork);
        Engine::Settings::Set("Platform.RemoteConfig.Url", server.Url());
        Create();
        world->Scenes().Register("Loading", [this] { BuildLoading(); });
        world->Scenes().Register("Gameplay", [] { Engine::GameObject::Create("GameplayRoot"); });
    }
    ~StartupTest() override { ResetStartupState(); }

    // A new run that opens the loading scene holding the component C; returns it.
    template <class C>
    C* Launch(std::function<void(C&)> wire = {}) {
        ResetStartupState();
        Engine::Device::OverrideReachability(online
                                                 ? Engine::NetworkReachability::ViaLocalAreaNetwork
                                                 : Engine::NetworkReachability::NotReachable);
        C* made = nullptr;
        _addLoading = [&made, wire](Engine::GameObject& object) {
            made = object.AddComponent<C>();
            if (wire)
                wire(*made);
        };
        world->LoadSceneNow(0);
        return made;
    }

    bool InGameplay() const { return world->ActiveSceneIndex() == 1; }
    void Run(double seconds) { world->RunFor(seconds); }
    // Steps until the scene changes or seconds have passed; the simulated seconds it took.
    double SecondsUntilGameplay(double limit) {
        const double start = world->GetTime().UnscaledTime;
        while (!InGameplay() && world->GetTime().UnscaledTime - start < limit)
            world->Step();
        return world->GetTime().UnscaledTime - start;
    }

    bool LoggedLine(std::string_view line) const {
        for (const std::string& l : AllLogged())
            if (l == line)
                return true;
        return false;
    }
    int CountLinesStartingWith(std::string_view start) const {
        int count = 0;
        for (const std::string& l : AllLogged())
            count += l.starts_with(start) ? 1 : 0;
        return count;
    }
    bool Warned(std::string_view part) const {
        for (const std::string& l : Logged(Engine::LogLevel::Warning))
            if (l.find(part) != std::string::npos)
                return true;
        return false;
    }

    LoopbackServer server;
    bool online = true;
    Gulpa::LoadingView* view = nullptr;
    Engine::Image* bar = nullptr;
    Engine::InputField* entry = nullptr;

private:
    void BuildLoading() {
        Engine::GameObject* object = Engine::GameObject::Create("Loading");
        view = object->AddComponent<Gulpa::LoadingView>();
        bar = Engine::GameObject::Create("LoadingBarFill", &object->GetTransform())
                  ->AddComponent<Engine::Image>();
        view->LoadingBarFill = bar;
        entry = Engine::GameObject::Create("RamEntry", &object->GetTransform())
                    ->AddComponent<Engine::InputField>();
        if (_addLoading)
            _addLoading(*object);
    }

    std::function<void(Engine::GameObject&)> _addLoading;
};

}  // namespace StartupTest

#pragma once
// A world on the simulated clock (50 frames per second) with the game's static state fresh before
// and after each test, the log captured, a recording product-analytics stand-in, no store page
// requests, and helpers for the device's reachability and small widgets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Analytics/AnalyticsSdks.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Device/Device.h"
#include "Engine/UI/Selectable.h"
#include "Engine/WorldFixture.h"
#include "Game/GameTestSupport.h"
#include "Platform/Analytics/ProductAnalytics.h"
#include "Platform/Store/StorePage.h"

namespace DialogsTest {

class DialogsWorldTest : public EngineTest::WorldTest {
protected:
    DialogsWorldTest() {
        GameTest::ResetGameDataState();
        Engine::Paths::SetDataDir(dataDir.Path());
        Platform::StorePage::Reset();
        product = std::make_unique<Platform::ProductAnalytics>();
        product->Log().SetRecording(true);
        Gulpa::Analytics::AnalyticsSdks::SetProduct(product.get());
    }
    ~DialogsWorldTest() override {
        Gulpa::Analytics::AnalyticsSdks::Reset();
        product.reset();
        Platform::StorePage::Reset();
        GameTest::ResetGameDataState();
    }

    static void SetOnline(bool online) {
        Engine::Device::OverrideReachability(online
                                                 ? Engine::NetworkReachability::ViaLocalAreaNetwork
                                                 : Engine::NetworkReachability::NotReachable);
    }

    // The design events sent so far, by identifier.
    std::vector<std::string> DesignEvents() const {
        std::vector<std::string> ids;
        for (const Platform::LoggedEvent& e : product->Log().Recorded())
            if (e.Call == "design")
                ids.push_back(e.Name);
        return ids;
    }

    static Engine::GameObject* Child(const char* name, Engine::GameObject& parent) {
        return Engine::GameObject::Create(name, &parent.GetTransform());
    }
    static Engine::Button* ButtonUnder(const char* name, Engine::GameObject& parent) {
        return Child(name, parent)->AddComponent<Engine::Button>();
    }

    GameTest::TempFolder dataDir;
    GameTest::LogCapture log;
    std::unique_ptr<Platform::ProductAnalytics> product;
};

}  // namespace DialogsTest

#pragma once
// Shared pieces of the panel tests: the hole-gameplay world (simulated clock at 50 frames per
// second, fresh static state, log captured) with a reachable network, plenty of memory, fresh
// currency accounts, an ads manager over two scripted networks, rewarded-advertisement buttons,
// and recorders of the hub channels the panels fire.
#include <string>
#include <vector>

#include "Ads/AdsManager.h"
#include "Ads/AdsTestSupport.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Template.h"
#include "Engine/Device/Device.h"
#include "Engine/Input/Input.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Selectable.h"
#include "Game/Hole/HoleTestSupport.h"
#include "Kit/Currency/CurrencyManager.h"
#include "Kit/Events/EventManager.h"
#include "UI/RewardAdButton.h"

namespace PanelTest {

// Counts what the panels announce on the hub.
struct PanelHub {
    int MonsterSequences = 0, Revives = 0, GamesCompleted = 0;
    std::vector<Gulpa::Currency> CurrencyRefreshes;
    std::vector<bool> DragHints;

    void MonsterSequence() { ++MonsterSequences; }
    void Revive() { ++Revives; }
    void GameCompleted() { ++GamesCompleted; }
    void Currency(Gulpa::Currency c) { CurrencyRefreshes.push_back(c); }
    void DragHint(bool show) { DragHints.push_back(show); }

    void Subscribe() {
        using namespace ZarnKit::Events;
        EventManager::OnStartMonsterSequence += Action<>(this, &PanelHub::MonsterSequence);
        EventManager::OnReviveFromTimeUp += Action<>(this, &PanelHub::Revive);
        EventManager::OnGameCompleted += Action<>(this, &PanelHub::GameCompleted);
        EventManager::OnUpdateCurrency += Action<Gulpa::Currency>(this, &PanelHub::Currency);
        EventManager::OnShowHideDragTutorial += Action<bool>(this, &PanelHub::DragHint);
    }
};

class PanelWorldTest : public HoleTest::HoleWorldTest {
protected:
    PanelWorldTest() {
        Gulpa::AdsManager::m_Instance = nullptr;
        ZarnKit::Currency::CurrencyManager::Reset();
        Engine::Device::OverrideReachability(Engine::NetworkReachability::ViaLocalAreaNetwork);
        Engine::Device::OverrideAvailableMemoryKb(std::optional<long long>(2048 * 1024));
        panelHub.Subscribe();
        Engine::Input::Reset();
        Engine::Input::Install(world);
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        Engine::GameObject* canvasObject = Engine::GameObject::Create("Canvas");
        canvasObject->AddComponent<Engine::Canvas>();
        canvas = &canvasObject->GetTransform();
    }
    ~PanelWorldTest() override {
        Engine::Input::Reset();
        Engine::Time::SetTimeScale(1.f);
        Gulpa::AdsManager::m_Instance = nullptr;
        ZarnKit::Currency::CurrencyManager::Reset();
    }

    // The ads manager over two scripted networks, started; rewarded advertisements come from the
    // second one (the ad network) when it says it has one loaded.
    void CreateAds() {
        Engine::Template t{"Ads", [&](Engine::GameObject& root) {
                               ads = root.AddComponent<Gulpa::AdsManager>();
                               ads->CanShowAppopenOnStart = false;
                               mediation = AddNetwork(root, "Mediation");
                               network = AddNetwork(root, "Network");
                               ads->adNetwork = mediation;
                               ads->admobAdNetwork = network;
                           }};
        Engine::Instantiate(t);
        world.Step();
    }
    // The scripted network reports the pending rewarded advertisement.
    void ReportAd(bool rewarded) {
        ASSERT_TRUE(network->pendingReward) << "no advertisement was requested";
        auto report = std::move(network->pendingReward);
        network->pendingReward = nullptr;
        report(rewarded);
    }

    // A rewarded-advertisement button under parent: the button's image and caption grey out, the
    // indicator shows while unavailable. Built inactive when asked, as panels are.
    Gulpa::RewardAdButton* MakeAdButton(Engine::Transform* parent = nullptr,
                                        const char* placement = "test") {
        Engine::GameObject* object = Engine::GameObject::Create("AdButton", parent);
        object->AddComponent<Engine::RectTransform>();
        auto* image = object->AddComponent<Engine::Image>();
        auto* button = object->AddComponent<Engine::Button>();
        button->SetTargetGraphic(image);
        auto* caption = Engine::GameObject::Create("Caption", &object->GetTransform())
                            ->AddComponent<Engine::Text>();
        auto* rewarded = object->AddComponent<Gulpa::RewardAdButton>();
        rewarded->placement = placement;
        rewarded->AdButton = button;
        rewarded->ImagesToGrayOut = {image};
        rewarded->TextsToGrayOut = {caption};
        rewarded->LoadingIndicator = Engine::GameObject::Create("Loading", &object->GetTransform());
        rewarded->LoadingIndicator->SetActive(false);
        return rewarded;
    }
    // A button inside a parent object that pops in.
    static Engine::Button* MakePopInButton(const char* name, Engine::Transform* parent) {
        Engine::GameObject* holder = Engine::GameObject::Create(name, parent);
        holder->AddComponent<Engine::RectTransform>();
        Engine::GameObject* object = Engine::GameObject::Create("Button", &holder->GetTransform());
        object->AddComponent<Engine::RectTransform>();
        return object->AddComponent<Engine::Button>();
    }
    static float ScaleOf(const Engine::Transform& t) { return t.LocalScale().x; }

    // A finger's tap (down, then up a frame later) in the middle of the widget's rectangle.
    void Tap(const Engine::Component& widget) {
        const Engine::Vector2 point =
            widget.GetComponent<Engine::RectTransform>()->ScreenRect().Center();
        Engine::Input::QueuePointerDown(0, point);
        world.Step();
        Engine::Input::QueuePointerUp(0, point);
        world.Step();
    }

    Gulpa::AdsManager* ads = nullptr;
    AdsTest::ScriptedNetwork* mediation = nullptr;
    AdsTest::ScriptedNetwork* network = nullptr;
    PanelHub panelHub;
    Engine::Transform* canvas = nullptr;  // a screen-space canvas for the panels

private:
    static AdsTest::ScriptedNetwork* AddNetwork(Engine::GameObject& root, const char* name) {
        return Engine::GameObject::Create(name, &root.GetTransform())
            ->AddComponent<AdsTest::ScriptedNetwork>();
    }
};

}  // namespace PanelTest

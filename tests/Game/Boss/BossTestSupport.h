#pragma once
// Shared pieces of the boss-fight tests: a physics world on the simulated clock (50 frames per
// second) with every static facade fresh, the fight's shared flags reset, a stand-in level that
// answers the hub's questions (collected counts, win status, target score), and recorders of
// what the fight announces (completion times, damage, first presses).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "Ads/AdsTestSupport.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Input/Input.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/RectTransform.h"
#include "Game/Boss/BossController.h"
#include "Game/Hole/HoleTestSupport.h"
#include "Kit/Events/EventManager.h"
#include "Kit/Types/Records.h"
#include "Platform/Haptics/Haptics.h"

namespace BossTest {

using ZarnKit::Events::Action;
using ZarnKit::Events::EventManager;
using ZarnKit::Events::Func;

// Answers what the level controller answers during a fight.
struct FakeLevel {
    Gulpa::CollectedCountsRef Counts = std::make_shared<Gulpa::CollectedCounts>();
    bool Won = false;
    float Target = 100.f;

    Gulpa::CollectedCountsRef Collected() { return Counts; }
    bool WinStatus() { return Won; }
    float TargetScore() { return Target; }

    void Subscribe() {
        EventManager::OnGetCollectedData +=
            ZarnKit::Events::GetCollectedDataEvent(this, &FakeLevel::Collected);
        EventManager::OnGetLevelWinStatus += Func<bool>(this, &FakeLevel::WinStatus);
        EventManager::OnGetTargetScore += Func<float>(this, &FakeLevel::TargetScore);
    }
};

// What the fight announces, with the clock's time of each completion.
struct FightRecorder {
    std::function<double()> Now;
    std::vector<double> Completions;
    std::vector<int> Damage;
    std::vector<double> DamageTimes;
    int FirstClicks = 0;
    std::vector<double> FirstClickTimes;
    int Volleys = 0;
    std::vector<double> Reached;

    void Completed() { Completions.push_back(Now()); }
    void Damaged(int d) {
        Damage.push_back(d);
        DamageTimes.push_back(Now());
    }
    void FirstClick() {
        ++FirstClicks;
        FirstClickTimes.push_back(Now());
    }
    void Volley() { ++Volleys; }
    void BossReached() { Reached.push_back(Now()); }
    int TotalDamage() const {
        int sum = 0;
        for (int d : Damage)
            sum += d;
        return sum;
    }

    void Subscribe() {
        EventManager::OnCompletedMonsterSequence += Action<>(this, &FightRecorder::Completed);
        EventManager::OnApplyDamage += Action<int>(this, &FightRecorder::Damaged);
        EventManager::OnFirstClick += Action<>(this, &FightRecorder::FirstClick);
        EventManager::OnShootAllBullets += Action<>(this, &FightRecorder::Volley);
        EventManager::OnBossReached += Action<>(this, &FightRecorder::BossReached);
    }
};

class BossWorldTest : public HoleTest::HoleWorldTest {
protected:
    BossWorldTest() {
        AdsTest::ResetAdsState();
        Gulpa::BossController::ResetFightState();
        Platform::Haptics::Reset();
        Engine::Device::OverrideReachability(Engine::NetworkReachability::ViaLocalAreaNetwork);
        Engine::Device::OverrideAvailableMemoryKb(std::optional<long long>(2048 * 1024));
        recorder.Now = [this] { return Clock().Now(); };
        Engine::Input::Reset();
        Engine::Input::Install(world);
        level.Subscribe();
        recorder.Subscribe();
    }
    ~BossWorldTest() override {
        Engine::Input::Reset();
        Gulpa::BossController::ResetFightState();
        Platform::Haptics::Reset();
        AdsTest::ResetAdsState();
    }

    // A screen canvas with an event system, as the HUD has.
    Engine::Transform& Canvas() {
        if (!_canvas) {
            Engine::GameObject* canvas = Engine::GameObject::Create("Canvas");
            canvas->AddComponent<Engine::Canvas>();
            _canvas = &canvas->GetTransform();
            Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        }
        return *_canvas;
    }
    double Now() { return Clock().Now(); }
    // A finger down on / up from a widget's centre, applied at the next frame's input stage.
    static Engine::Vector2 CentreOf(const Engine::GameObject& widget) {
        return widget.GetComponent<Engine::RectTransform>()
            ->ScreenRect(Engine::Input::ScreenSize())
            .Center();
    }
    static void Hold(const Engine::Component& widget, int finger = 0) {
        Engine::Input::QueuePointerDown(finger, CentreOf(widget.GetGameObject()));
    }
    static void Lift(const Engine::Component& widget, int finger = 0) {
        Engine::Input::QueuePointerUp(finger, CentreOf(widget.GetGameObject()));
    }
    // Steps frames until the condition holds; false after limit seconds.
    bool RunUntil(const std::function<bool()>& condition, double limit = 30.0) {
        const double end = Now() + limit;
        while (!condition()) {
            if (Now() >= end)
                return false;
            world.Step();
        }
        return true;
    }
    void RunSeconds(double seconds) { world.RunFor(seconds); }
    int Count(const std::vector<Platform::HapticPreset>& played, Platform::HapticPreset p) {
        int n = 0;
        for (auto preset : played)
            n += preset == p;
        return n;
    }
    static int CountObjectsNamed(const std::string& name) {
        int n = 0;
        Engine::World::Current().ForEachObject(
            [&](Engine::GameObject& o) { n += o.Name() == name && !o.IsDestroyRequested(); });
        return n;
    }

    FakeLevel level;
    FightRecorder recorder;

private:
    Engine::Transform* _canvas = nullptr;
};

}  // namespace BossTest

#include "App/Autoplay.h"

#include <chrono>
#include <functional>
#include <limits>

#include <nlohmann/json.hpp>

#include "Engine/Core/GameObject.h"
#include "Engine/Input/Input.h"
#include "Engine/Loop/World.h"
#include "Engine/UI/Canvas.h"
#include "Game/Data/Profile.h"
#include "Game/Hole/Collectable.h"
#include "Game/Hole/GulpaGameController.h"
#include "Game/Hole/HoleController.h"
#include "Game/Hole/Level.h"
#include "Game/Hole/LevelController.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa::App {

namespace {

using ZarnKit::Events::Action;
using ZarnKit::Events::EventManager;

constexpr int kBotFinger = 0;
// How far the finger is held from its press point, as a fraction of the joystick's reach.
constexpr float kDragFraction = 0.95f;

bool g_handedOver = false;
void OnHandOver() {
    g_handedOver = true;
}

}  // namespace

std::string ToJson(const AttemptResult& r) {
    nlohmann::ordered_json swallowed = nlohmann::ordered_json::object();
    for (const auto& [kind, count] : r.Swallowed)
        swallowed[kind] = count;
    nlohmann::ordered_json j;
    j["level"] = r.Level;
    j["score"] = r.Score;
    j["target"] = r.Target;
    j["swallowed"] = swallowed;
    j["outcome"] = r.Outcome;
    j["game_seconds"] = r.GameSeconds;
    j["wall_ms"] = r.WallMs;
    return j.dump();
}

bool AutoplayBot::NearestProp(const Scenes::GameplaySceneRefs& scene, Engine::Vector3& out) {
    if (!scene.Level || !scene.Hole)
        return false;
    Level* level = scene.Level->CurrentLevelInstance();
    if (!level)
        return false;
    const Engine::Vector3 hole = scene.Hole->GetTransform().Position();
    float best = std::numeric_limits<float>::max();
    bool found = false;
    for (Collectable* c : level->GetGameObject().GetComponentsInChildren<Collectable>()) {
        const Engine::Vector3 p = c->GetTransform().Position();
        if (p.y < -0.3f)
            continue;  // already falling through
        const float d = (p.x - hole.x) * (p.x - hole.x) + (p.z - hole.z) * (p.z - hole.z);
        if (d < best) {
            best = d;
            out = p;
            found = true;
        }
    }
    return found;
}

void AutoplayBot::Tick(const Scenes::GameplaySceneRefs& scene) {
    Engine::FloatingJoystick* joystick = scene.Joystick;
    if (!joystick || !joystick->GetGameObject().ActiveInHierarchy()) {
        _pressed = false;
        return;
    }
    const Engine::Vector2 screen = Engine::Input::ScreenSize();
    if (!_pressed) {
        _pressPoint = screen * 0.5f;
        Engine::Input::QueuePointerDown(kBotFinger, _pressPoint);
        _pressed = true;
        return;
    }
    Engine::Vector3 target;
    Engine::Vector2 direction{0.f};
    if (NearestProp(scene, target)) {
        const Engine::Vector3 hole = scene.Hole->GetTransform().Position();
        const Engine::Vector2 delta{target.x - hole.x, target.z - hole.z};
        const float length = glm::length(delta);
        if (length > 1e-3f)
            direction = delta / length;
    }
    float scale = 1.f;
    if (Engine::RectTransform* rect = joystick->GetComponent<Engine::RectTransform>())
        if (Engine::Canvas* canvas = rect->GetCanvas())
            scale = canvas->ScaleFactor(screen);
    const float reach = joystick->Radius() * scale * kDragFraction;
    Engine::Input::QueuePointerMove(kBotFinger, _pressPoint + direction * reach);
}

void AutoplayBot::Release() {
    if (_pressed)
        Engine::Input::QueuePointerUp(kBotFinger, _pressPoint);
    _pressed = false;
}

std::vector<AttemptResult> RunAutoplay(const AutoplayOptions& options,
                                       const std::function<void(const AttemptResult&)>& report) {
    Engine::World& world = Engine::World::Current();
    world.LoadSceneNow(Scenes::RegisterGameplayScene());
    const Scenes::GameplaySceneRefs scene = Scenes::LastGameplayScene();
    while (!scene.Flow->HasStarted())
        world.Step();

    EventManager::OnStartMonsterSequence += Action<>(&OnHandOver);
    std::vector<AttemptResult> results;
    AutoplayBot bot;
    for (int attempt = 0; attempt < options.Attempts; ++attempt) {
        g_handedOver = false;
        AttemptResult r;
        r.Level = Profile::Level();
        const double start = world.GetTime().GameTime;
        const auto wallStart = std::chrono::steady_clock::now();
        while (!g_handedOver && world.GetTime().GameTime - start < options.MaxAttemptSeconds) {
            bot.Tick(scene);
            world.Step();
        }
        r.GameSeconds = world.GetTime().GameTime - start;
        r.WallMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart)
                .count();
        r.Score = scene.Level->CurrentScore();
        if (const auto& data = scene.Level->CurrentLevelData())
            r.Target = data->TargetScore;
        if (const auto& counts = scene.Level->CollectedCounts())
            for (const auto& [kind, count] : *counts)
                if (count > 0)
                    r.Swallowed.emplace_back(ToString(kind), count);
        r.Outcome = r.Score >= r.Target ? "won" : "lost";
        bot.Release();
        world.Step();
        if (report)
            report(r);
        results.push_back(std::move(r));
        // The boss fight and the reward claim come later; the claim's announcement loads the
        // next (or the same) level, as the reward panel would.
        if (g_handedOver)
            EventManager::DoFireGameCompletedEvent();
        else
            EventManager::DoFireResetartLevelEvent();
        world.Step();
    }
    EventManager::OnStartMonsterSequence -= Action<>(&OnHandOver);
    return results;
}

}  // namespace Gulpa::App

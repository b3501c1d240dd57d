#include "App/Autoplay.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <limits>

#include <nlohmann/json.hpp>

#include "App/AttemptPilot.h"
#include "App/PlayerBot.h"
#include "Audio/SoundsController.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Input/Input.h"
#include "Engine/Loop/World.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/Canvas.h"
#include "Game/Boss/BossController.h"
#include "Game/Data/Profile.h"
#include "Game/Hole/Clock/ClockController.h"
#include "Game/Hole/Flow/GulpaGameController.h"
#include "Game/Hole/Ground/HoleController.h"
#include "Game/Hole/Level/Collectable.h"
#include "Game/Hole/Level/Level.h"
#include "Game/Hole/Level/LevelController.h"
#include "Kit/Currency/CurrencyManager.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa::App {

namespace {

using ZarnKit::Currency::CurrencyManager;
using ZarnKit::Events::Action;
using ZarnKit::Events::EventManager;

constexpr int kBotFinger = 0;
// How far the finger is held from its press point, as a fraction of the joystick's reach.
constexpr float kDragFraction = 0.95f;
// Within this distance (world units) of the aim point the finger goes back to the press point.
constexpr float kArrived = 0.04f;
// Below this distance the drag shrinks in proportion, down to kMinDrag of the reach.
constexpr float kSlowDown = 0.6f;
constexpr float kMinDrag = 0.15f;
// Seconds at the aim point after which the bot tries other props first.
constexpr double kGiveUpSeconds = 4.0;

bool g_handedOver = false;
void OnHandOver() {
    g_handedOver = true;
}

bool g_completed = false;
void OnAttemptCompleted() {
    g_completed = true;
}

// Score, target, haul and outcome of the play, read when the fight takes over.
void RecordPlay(const Scenes::GameplaySceneRefs& scene, AttemptResult& r) {
    r.Score = scene.Level->CurrentScore();
    if (const auto& data = scene.Level->CurrentLevelData())
        r.Target = data->TargetScore;
    r.Swallowed.clear();
    if (const auto& counts = scene.Level->CollectedCounts())
        for (const auto& [kind, count] : *counts)
            if (count > 0)
                r.Swallowed.emplace_back(ToString(kind), count);
    r.Outcome = r.Score >= r.Target ? "won" : "lost";
    if (scene.Clock) {
        r.ClockSeconds = scene.Clock->TotalTimeForLevel();
        r.ClockLeft = scene.Clock->RemainingTime();
    }
}

int PropsInLevel(const Scenes::GameplaySceneRefs& scene) {
    Level* level = scene.Level->CurrentLevelInstance();
    return level ? static_cast<int>(
                       level->GetGameObject().GetComponentsInChildren<Collectable>().size())
                 : 0;
}

// Seconds of unscaled time the bot waits after a level load before it touches: long enough for
// everything the previous attempt left behind on a timer to be gone.
constexpr double kSettleSeconds = 4.0;

std::size_t SubtreeSize(const Engine::Transform& t) {
    std::size_t n = 1;
    for (std::size_t i = 0; i < t.ChildCount(); ++i)
        n += SubtreeSize(t.GetChild(i));
    return n;
}

std::size_t ObjectsBesideLevel(const Scenes::GameplaySceneRefs& scene) {
    std::size_t count = Engine::World::Current().ObjectCount();
    if (Level* level = scene.Level->CurrentLevelInstance())
        count -= SubtreeSize(level->GetTransform());
    // The sound player's one-shot sources are a pool that grows to the most effects ever heard at
    // once and never shrinks; their reuse is the sound player's own rule, not a leftover.
    if (scene.Sounds)
        count -= SubtreeSize(scene.Sounds->GetTransform()) - 1;
    return count;
}

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

std::string LastFightEnding(const Scenes::GameplaySceneRefs& scene) {
    return scene.Boss.Boss ? std::string(ToString(scene.Boss.Boss->LastEnding())) : "none";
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
    j["fight"] = r.Fight;
    j["coins"] = r.Coins;
    j["gems"] = r.Gems;
    j["boosters"] = r.Boosters;
    j["advanced"] = r.Advanced;
    j["balance"] = {{"coins", r.CoinBalance}, {"gems", r.GemBalance}};
    j["objects"] = r.Objects;
    return j.dump();
}

namespace {

struct Candidate {
    const void* Id = nullptr;
    Engine::Vector3 Aim{0.f};
    float Distance = 0.f;
    bool Fits = false;
};

// The axis of the prop's longer horizontal extent on the ground, in world space.
Engine::Vector3 FootprintAxis(const PropIndex::Prop& prop) {
    Engine::Vector3 axis(1.f, 0.f, 0.f);
    if (!prop.Shaped)
        return axis;
    Engine::Vector3 world = prop.Place->Rotation() * prop.LocalAxis;
    world.y = 0.f;
    if (glm::length(world) > 1e-3f)
        axis = glm::normalize(world);
    return axis;
}

}  // namespace

bool AutoplayBot::AimPoint(const Scenes::GameplaySceneRefs& scene, Engine::Vector3& out,
                           const void** chosen, const std::vector<const void*>& skip) {
    if (!scene.Level || !scene.Hole)
        return false;
    Engine::GameObject* levelRoot = scene.Level->CurrentLevelObject();
    const std::vector<PropIndex::Prop>* props = levelRoot ? _props.Of(*levelRoot) : nullptr;
    if (!props)
        return false;
    const Engine::Transform& holeT = scene.Hole->GetTransform();
    const Engine::Vector3 hole = holeT.Position();
    // The opening's width, with a margin for the props' own tilt and the hole's rim.
    const float width = 2.f * Scenes::kHoleRadius * holeT.LocalScale().x * 0.95f;
    std::vector<Candidate> all;
    all.reserve(props->size());
    for (const PropIndex::Prop& prop : *props) {
        if (!prop.Body || !prop.Body->GetGameObject().ActiveInHierarchy())
            continue;  // swallowed or hidden with its level
        const Engine::Vector3 p = prop.Place->Position();
        if (p.y < -0.3f)
            continue;  // already falling through
        Candidate k;
        k.Id = prop.Body.Get();
        k.Fits = prop.Length < width;
        k.Aim = p;
        if (!k.Fits) {
            // Halfway to the end nearer the hole.
            const Engine::Vector3 axis = FootprintAxis(prop);
            const float side = glm::dot(Engine::Vector3(hole.x - p.x, 0.f, hole.z - p.z), axis);
            k.Aim += axis * (side >= 0.f ? 0.25f : -0.25f) * prop.Length;
        }
        k.Distance = glm::length(Engine::Vector2(k.Aim.x - hole.x, k.Aim.z - hole.z));
        all.push_back(k);
    }
    auto better = [](const Candidate& a, const Candidate& b) {
        if (a.Fits != b.Fits)
            return a.Fits;
        return a.Distance < b.Distance;
    };
    const Candidate* best = nullptr;
    for (int pass = 0; pass < 2 && !best; ++pass)
        for (const Candidate& k : all) {
            const bool skipped = std::find(skip.begin(), skip.end(), k.Id) != skip.end();
            if (pass == 0 && skipped)
                continue;  // the second pass takes skipped ones when nothing else is left
            if (!best || better(k, *best))
                best = &k;
        }
    if (!best)
        return false;
    out = best->Aim;
    if (chosen)
        *chosen = best->Id;
    return true;
}

void AutoplayBot::Tick(const Scenes::GameplaySceneRefs& scene) {
    Engine::FloatingJoystick* joystick = scene.Joystick;
    if (!joystick || !joystick->GetGameObject().ActiveInHierarchy()) {
        // Lift the finger while the joystick is hidden: a finger still down in the input model
        // would make the next press no new touch, and the next level would never start.
        Release();
        return;
    }
    const Engine::Vector2 screen = Engine::Input::ScreenSize();
    if (!_pressed) {
        _pressPoint = screen * 0.5f;
        Engine::Input::QueuePointerDown(kBotFinger, _pressPoint);
        _pressed = true;
        return;
    }
    if (!_steer)
        return;
    Engine::Vector3 target;
    const void* chosen = nullptr;
    Engine::Vector2 drag{0.f};
    if (AimPoint(scene, target, &chosen, _skipped)) {
        const Engine::Vector3 hole = scene.Hole->GetTransform().Position();
        const Engine::Vector2 delta{target.x - hole.x, target.z - hole.z};
        const float distance = glm::length(delta);
        // Full speed from afar, slowing down over the last stretch so that the hole's centre
        // settles over the aim point instead of circling it.
        if (distance > kArrived)
            drag = delta / distance * std::min(1.f, std::max(kMinDrag, distance / kSlowDown));
        // A prop that stays put with the hole over its aim point is set aside for a while, and so
        // is one the hole cannot get nearer to: it lies across the void from an edge that holds
        // the hole where it stands.
        const bool blocked = distance >= 0.3f && hole == _lastHole;
        _lastHole = hole;
        if (chosen != _target) {
            _target = chosen;
            _stuckSeconds = 0.0;
        } else if (distance < 0.3f || blocked) {
            // A hole that does not move at all is plainly blocked: it gives up sooner.
            _stuckSeconds += Engine::Time::DeltaTime() * (blocked ? kGiveUpSeconds : 1.0);
            if (_stuckSeconds > kGiveUpSeconds) {
                _skipped.push_back(chosen);
                _target = nullptr;
            }
        }
        if (_skipped.size() > 8)
            _skipped.erase(_skipped.begin());
    }
    if (_joystick.Get() != joystick) {
        _joystick = joystick;
        _canvas.Reset();
        if (Engine::RectTransform* rect = joystick->GetComponent<Engine::RectTransform>())
            _canvas = rect->GetCanvas();
    }
    float scale = 1.f;
    if (Engine::Canvas* canvas = _canvas.Get())
        scale = canvas->ScaleFactor(screen);
    const float reach = joystick->Radius() * scale * kDragFraction;
    Engine::Input::QueuePointerMove(kBotFinger, _pressPoint + drag * reach);
}

void AutoplayBot::Release() {
    if (_pressed)
        Engine::Input::QueuePointerUp(kBotFinger, _pressPoint);
    _pressed = false;
    _target = nullptr;
    _stuckSeconds = 0.0;
    _lastHole = Engine::Vector3(0.f);
    _skipped.clear();
}

namespace {
template <class Bot>
void PlayFrameWith(const Scenes::GameplaySceneRefs& scene, AttemptPilot& pilot, Bot& bot,
                   bool fingerOff) {
    pilot.Tick(scene);
    if (fingerOff || pilot.HasScreen(scene))
        bot.Release();
    else
        bot.Tick(scene);
}

PilotHabits HabitsOf(const PlayerBotModel& m) {
    return {m.BuyBoosterChance, m.TempBoosterChance, m.ReviveChance, m.MultiplierAdChance};
}
}  // namespace

void PlayFrame(const Scenes::GameplaySceneRefs& scene, AttemptPilot& pilot, AutoplayBot& bot,
               bool fingerOff) {
    PlayFrameWith(scene, pilot, bot, fingerOff);
}

void PlayFrame(const Scenes::GameplaySceneRefs& scene, AttemptPilot& pilot, PlayerBot& bot,
               bool fingerOff) {
    PlayFrameWith(scene, pilot, bot, fingerOff);
}

std::vector<AttemptResult> RunAutoplay(const AutoplayOptions& options,
                                       const std::function<void(const AttemptResult&)>& report) {
    Engine::World& world = Engine::World::Current();
    const int gameplay = Scenes::RegisterGameplayScene();
    // A run that started in the loading scene plays once that has loaded "Gameplay" (given up on
    // after two simulated minutes); one that started in no scene goes straight in.
    const double loadingEnd = world.GetTime().UnscaledTime + 120.0;
    while (world.ActiveSceneIndex() >= 0 && world.ActiveSceneIndex() != gameplay &&
           world.GetTime().UnscaledTime < loadingEnd)
        world.Step();
    if (world.ActiveSceneIndex() != gameplay)
        world.LoadSceneNow(gameplay);
    const Scenes::GameplaySceneRefs scene = Scenes::LastGameplayScene();
    while (!scene.Flow->HasStarted())
        world.Step();

    EventManager::OnStartMonsterSequence += Action<>(&OnHandOver);
    EventManager::OnGameCompleted += Action<>(&OnAttemptCompleted);
    std::vector<AttemptResult> results;
    AutoplayBot bot;
    bot.SetSteering(options.Steer);
    const bool asPlayer = options.Bot == BotKind::Player;
    const PlayerBotModel model = asPlayer ? PlayerBotModel::FromSettings() : PlayerBotModel{};
    PlayerBot player(model);
    AttemptPilot pilot(asPlayer ? HabitsOf(model) : PilotHabits{});
    for (int attempt = 0; attempt < options.Attempts; ++attempt) {
        if (options.StopAfterSeconds > 0 &&
            world.GetTime().UnscaledTime >= options.StopAfterSeconds)
            break;
        g_handedOver = false;
        g_completed = false;
        pilot.BeginAttempt();
        AttemptResult r;
        const double settled = world.GetTime().UnscaledTime + kSettleSeconds;
        while (world.GetTime().UnscaledTime < settled)
            world.Step();
        r.Objects = ObjectsBesideLevel(scene);
        r.Props = PropsInLevel(scene);
        r.Level = Profile::Level();
        const double coinsBefore = CurrencyManager::GetCurrency(Currency::Coins);
        const double gemsBefore = CurrencyManager::GetCurrency(Currency::Gems);
        const double start = world.GetTime().GameTime;
        // The limit counts unscaled time: a game paused for good must not hold the run.
        const double giveUpAt = world.GetTime().UnscaledTime + options.MaxAttemptSeconds;
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuMs();
        bool recorded = false;
        while (!g_completed && world.GetTime().UnscaledTime < giveUpAt) {
            if (g_handedOver && !recorded) {
                RecordPlay(scene, r);
                recorded = true;
            }
            if (asPlayer)
                PlayFrame(scene, pilot, player, g_handedOver);
            else
                PlayFrame(scene, pilot, bot, g_handedOver);
            world.Step();
            ++r.Frames;
        }
        if (!recorded)
            RecordPlay(scene, r);
        r.GameSeconds = world.GetTime().GameTime - start;
        r.WallMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart)
                .count();
        r.CpuMs = ThreadCpuMs() - cpuStart;
        r.Fight = g_completed ? LastFightEnding(scene) : "none";
        r.Coins = static_cast<int>(CurrencyManager::GetCurrency(Currency::Coins) - coinsBefore) +
                  pilot.CoinsSpent();
        r.Gems = static_cast<int>(CurrencyManager::GetCurrency(Currency::Gems) - gemsBefore) +
                 pilot.GemsSpent();
        r.Boosters = pilot.Boosters();
        r.Advanced = Profile::Level() > r.Level;
        r.CoinBalance = CurrencyManager::GetCurrency(Currency::Coins);
        r.GemBalance = CurrencyManager::GetCurrency(Currency::Gems);
        bot.Release();
        player.Release();
        pilot.Release();
        world.Step();
        if (report)
            report(r);
        results.push_back(std::move(r));
        // An attempt that never came to its claim is given up: the level starts again.
        if (!g_completed) {
            EventManager::DoFireResetartLevelEvent();
            world.Step();
        }
    }
    EventManager::OnGameCompleted -= Action<>(&OnAttemptCompleted);
    EventManager::OnStartMonsterSequence -= Action<>(&OnHandOver);
    return results;
}

}  // namespace Gulpa::App

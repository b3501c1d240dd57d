#pragma once
// The headless autoplay: a bot that steers the hole towards the nearest prop by dragging the
// floating joystick through the input model (as a finger would), and a runner that plays
// attempts of the gameplay scene on the simulated clock and reports each one.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "App/BotKind.h"
#include "App/PropIndex.h"
#include "Engine/Core/Object.h"
#include "Engine/Math/Vector.h"
#include "Scenes/GameplayScene.h"

namespace Gulpa::App {

struct AttemptResult {
    int Level = 0;
    float Score = 0.f;
    float Target = 0.f;
    std::vector<std::pair<std::string, int>>
        Swallowed;        // kind name -> count, first swallowed first
    std::string Outcome;  // "won" or "lost"
    double GameSeconds = 0.0;
    double WallMs = 0.0;
    // Not reported: world frames from the touch to the end, and the main thread's processor
    // time over them (the wall time less what other processes took from it).
    int Frames = 0;
    double CpuMs = 0.0;
    std::string Fight = "none";  // the ending that closed the boss fight
    int Coins = 0;               // earned in the attempt
    int Gems = 0;
    std::vector<std::string> Boosters;  // bought or used, by name
    bool Advanced = false;              // the level index grew
    double CoinBalance = 0.0;           // the balances when the attempt was reported
    double GemBalance = 0.0;
    // World objects outside the level's own content and the sound player's pool of one-shot
    // sources (which keeps the most effects ever heard at once) once the level has loaded and the
    // previous attempt's leftovers (reward coins, projectiles, pop-ups) have run their course:
    // the same number after every level load unless something leaks.
    std::size_t Objects = 0;
    // The level clock when play ended (hand-over to the fight or time up): its time in seconds
    // (with any time bought or granted) and the seconds left; props in the level at the start.
    // Not part of ToJson: the balance report reads them.
    double ClockSeconds = 0.0;
    double ClockLeft = 0.0;
    int Props = 0;
};

std::string ToJson(const AttemptResult& result);

class AutoplayBot {
public:
    // One frame: press the joystick on the first call, then hold the finger offset from the press
    // point towards the aim point of the chosen prop, less as the hole closes in on it.
    void Tick(const Scenes::GameplaySceneRefs& scene);
    // Lifts the finger (the next Tick presses again) and forgets the props it gave up on.
    void Release();
    // Whether Tick drags towards props (true) or only holds the finger where it pressed.
    void SetSteering(bool steer) { _steer = steer; }

    // Where the hole's centre should go for the prop it takes next, if any is left. A prop that
    // fits through the hole is aimed at its centre, nearest first; one that is longer than the
    // hole is wide is taken only when nothing else fits, aimed halfway between its centre and the
    // end nearer to the hole, so that its centre of mass is over the opening while that end is
    // unsupported and it tips in rather than bridging the opening. Props listed in skip are
    // passed over while others are left. The props come from the bot's index of the level.
    bool AimPoint(const Scenes::GameplaySceneRefs& scene, Engine::Vector3& out,
                  const void** chosen = nullptr, const std::vector<const void*>& skip = {});

private:
    bool _pressed = false;
    bool _steer = true;
    Engine::Vector2 _pressPoint{0.f};
    // The prop pursued and for how long the hole has stood at its aim point without it falling.
    const void* _target = nullptr;
    double _stuckSeconds = 0.0;
    Engine::Vector3 _lastHole{0.f};  // where the hole stood in the last frame
    std::vector<const void*> _skipped;
    PropIndex _props;
    // The joystick's canvas, found once per joystick, for its scale on the screen.
    Engine::Ref<Engine::FloatingJoystick> _joystick;
    Engine::Ref<Engine::Canvas> _canvas;
};

class AttemptPilot;
class PlayerBot;

// The bot's hands for one frame, before the world steps: the pilot works the panels, boosters and
// the fight; the finger drags the joystick while nothing else has the screen, and is lifted while
// something has it or the joystick is not the bot's (fingerOff).
void PlayFrame(const Scenes::GameplaySceneRefs& scene, AttemptPilot& pilot, AutoplayBot& bot,
               bool fingerOff = false);
void PlayFrame(const Scenes::GameplaySceneRefs& scene, AttemptPilot& pilot, PlayerBot& bot,
               bool fingerOff = false);

struct AutoplayOptions {
    int Attempts = 1;
    BotKind Bot = BotKind::Perfect;
    // Simulated seconds (unscaled) after which an attempt that has not ended is given up (lost).
    double MaxAttemptSeconds = 600.0;
    // Simulated seconds (unscaled, from the world's start) after which no attempt starts; 0: none.
    double StopAfterSeconds = 0.0;
    // False: the bot touches the joystick to start the clock but never drags it, so the attempt
    // runs out of time (the lost paths, for tests and soak runs).
    bool Steer = true;
};

// Plays attempts in the current world (which must run on a simulated clock with the input stage
// installed); builds the gameplay scene when it is not loaded yet.
std::vector<AttemptResult> RunAutoplay(
    const AutoplayOptions& options, const std::function<void(const AttemptResult&)>& report = {});

}  // namespace Gulpa::App

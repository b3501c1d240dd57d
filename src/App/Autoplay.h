#pragma once
// The headless autoplay: a bot that steers the hole towards the nearest prop by dragging the
// floating joystick through the input model (as a finger would), and a runner that plays
// attempts of the gameplay scene on the simulated clock and reports each one.
#include <functional>
#include <string>
#include <utility>
#include <vector>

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
};

std::string ToJson(const AttemptResult& result);

class AutoplayBot {
public:
    // One frame: press the joystick on the first call, then keep the finger offset from the press
    // point in the direction of the nearest prop still on the ground.
    void Tick(const Scenes::GameplaySceneRefs& scene);
    // Lifts the finger (the next Tick presses again).
    void Release();
    // The nearest prop on the ground, if any.
    static bool NearestProp(const Scenes::GameplaySceneRefs& scene, Engine::Vector3& out);

private:
    bool _pressed = false;
    Engine::Vector2 _pressPoint{0.f};
};

struct AutoplayOptions {
    int Attempts = 1;
    // Simulated seconds after which an attempt that has not ended is given up (lost).
    double MaxAttemptSeconds = 600.0;
};

// Plays attempts in the current world (which must run on a simulated clock with the input stage
// installed); builds the gameplay scene when it is not loaded yet.
std::vector<AttemptResult> RunAutoplay(
    const AutoplayOptions& options, const std::function<void(const AttemptResult&)>& report = {});

}  // namespace Gulpa::App

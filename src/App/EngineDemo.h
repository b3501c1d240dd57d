#pragma once
// A small headless scene that exercises the engine until the game's scenes exist: props that
// wander on routines and are swallowed when they reach the centre.
#include <string>

namespace Gulpa::App {

struct DemoSummary {
    unsigned long long Frames = 0;
    double GameSeconds = 0.0;
    int Swallowed = 0;
    int Remaining = 0;
};

DemoSummary RunEngineDemo(double seconds);
std::string ToJson(const DemoSummary& summary);

}  // namespace Gulpa::App

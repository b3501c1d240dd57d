#pragma once
// The desktop game: an SDL window with an OpenGL 3.3 core context in which the engine's world
// runs on the system clock, drawn every frame (3D scene, then world-space and screen UI, then
// the advertisement overlay). Input, sound and keep-awake come from SDL. The same window also
// takes a screenshot after some simulated seconds (optionally with the bot playing) and measures
// frame times on the largest level.
#include <filesystem>
#include <optional>

namespace Gulpa::App {

struct DesktopOptions {
    int Width = 540;
    int Height = 960;
    // Render one frame to this PNG after Seconds of simulated play, then quit.
    std::optional<std::filesystem::path> Screenshot;
    double Seconds = 3.0;
    // The bot plays (screenshot and bench runs).
    int Autoplay = 0;
    // Measure this many frames on the largest level and print the figures.
    int BenchFrames = 0;
};

// Returns the process exit code; 2 (after one line on standard error) when no window can be
// opened.
int RunDesktop(const DesktopOptions& options);

}  // namespace Gulpa::App

#pragma once
// The program's command line: every option of gulpa, parsed in one place.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "Engine/Log/Debug.h"

namespace Gulpa::App {

struct Options {
    std::optional<std::filesystem::path> DataDir;
    bool Headless = false;
    std::optional<std::uint32_t> Seed;
    Engine::LogLevel LogLevel = Engine::LogLevel::Log;
    double Seconds = 10.0;
    std::optional<std::filesystem::path> SettingsFile;
    // Headless: attempts for the built-in bot to play (0: no autoplay).
    int Autoplay = 0;
    // Autoplay: one JSON object per attempt on standard output.
    bool Json = false;
    // The advertisement networks of the run: "default" or "editor".
    std::string Ads = "default";
    // Window: render a frame to this PNG after --seconds of simulated play, then quit.
    std::optional<std::filesystem::path> Screenshot;
    // Window: measure this many frames on the largest level, print the frame times (0: off).
    int BenchFrames = 0;
    // Where the remote configuration is fetched from (overrides the setting
    // "Platform.RemoteConfig.Url").
    std::optional<std::string> RemoteConfigUrl;
};

struct ParseResult {
    Options Parsed;
    // Set when the program should end at once with this exit code (--help, bad arguments).
    std::optional<int> ExitCode;
};

ParseResult ParseCommandLine(int argc, const char* const* argv);

}  // namespace Gulpa::App

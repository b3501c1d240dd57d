#pragma once
// The program's command line: every option of gulpa, parsed and checked in one place. A request
// that cannot be met (a bad value, an option that does nothing in the chosen mode) ends the
// program with one line on standard error.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "App/BotKind.h"
#include "Engine/Log/Debug.h"

namespace Gulpa::App {

// The balance report's share of the command line (see docs/balance-report.md).
struct BalanceOptions {
    // Levels from First to Last (counted from 0); unset: every level of the meta file.
    std::optional<int> First, Last;
    int Runs = 20;
    int Jobs = 0;  // 0: one worker per core
    // Play only slice Index (1..Count) of the (level, run) pairs and write its JSON.
    int ShardIndex = 1, ShardCount = 1;
    // Merge these attempt files into the report instead of playing.
    std::vector<std::filesystem::path> FromJson;
    // Draw the progress bar even when standard error is not a terminal.
    bool Progress = false;
};

// The profile a player reaching a level would have (a worker's attempt, a level's picture).
struct StartProfile {
    int Level = 0;
    int Coins = 0;
};

struct Options {
    std::optional<std::filesystem::path> DataDir;
    bool Headless = false;
    std::optional<std::uint32_t> Seed;
    // The lowest level shown on standard error; the log file gets every line.
    Engine::LogLevel LogLevel = Engine::LogLevel::Warning;
    double Seconds = 10.0;
    std::optional<std::filesystem::path> SettingsFile;
    // Headless: attempts for the built-in bot to play (0: no autoplay). With a screenshot: the
    // bot plays until the frame is taken.
    int Autoplay = 0;
    // Headless autoplay with --seconds: simulated seconds after which no attempt starts.
    std::optional<double> AutoplayStopAfter;
    // Headless autoplay: which bot plays.
    BotKind Bot = BotKind::Perfect;
    // Headless autoplay: one JSON object per attempt on standard output.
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
    // Headless: play the balance report into this HTML file.
    std::optional<std::filesystem::path> BalanceReport;
    BalanceOptions Balance;
    // Hidden (the balance report's workers): start from this profile, in memory.
    std::optional<StartProfile> Start;
    // Hidden: play the attempts read on standard input, one at a time (App/Balance/BalanceWorker).
    bool BalanceWorker = false;
};

struct ParseResult {
    Options Parsed;
    // Set when the program should end at once with this exit code (--help, bad arguments).
    std::optional<int> ExitCode;
};

// Exit code of a command line that cannot be run (after one line on standard error).
constexpr int kUsageExitCode = 2;

ParseResult ParseCommandLine(int argc, const char* const* argv);

// Whether the run keeps the player's progress in the data folder: real play in the window, and
// headless runs given a --data-dir (but not the balance report and its workers). Other runs keep
// their preferences in memory.
bool KeepsProgress(const Options& options);

}  // namespace Gulpa::App

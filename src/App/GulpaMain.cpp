#include "App/GulpaMain.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "App/Autoplay.h"
#include "App/Balance/BalanceAttempt.h"
#include "App/Balance/BalanceReport.h"
#include "App/Balance/BalanceWorker.h"
#include "App/Balance/StartProfile.h"
#include "App/CommandLine.h"
#include "App/Desktop/DesktopApp.h"
#include "App/Services.h"
#include "Engine/Device/Device.h"
#include "Engine/Input/Input.h"
#include "Engine/Log/Debug.h"
#include "Engine/Log/LogFileCheck.h"
#include "Engine/Loop/WallClock.h"
#include "Engine/Loop/World.h"
#include "Engine/Prefs/MemoryPreferenceStore.h"
#include "Engine/Prefs/Preferences.h"
#include "Engine/Random/Random.h"
#include "Engine/Resources/Settings.h"
#include "Game/Data/Profile.h"

namespace Gulpa::App {

namespace {

// One line on standard error for a request that cannot be met.
int Refuse(const std::string& why) {
    std::cerr << "gulpa: " << why << std::endl;
    return 1;
}

// Why this folder cannot hold the user data (it is created when missing); nullopt when it can.
std::optional<std::string> UnusableFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return ec.message();
    if (!std::filesystem::is_directory(folder, ec))
        return "not a folder";
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return std::strerror(errno);
    return std::nullopt;
}

// Data folder, log file, settings, random seed and preferences, before anything runs. An exit
// code when an explicitly given data folder or settings file cannot be used.
std::optional<int> SetUpEnvironment(const Options& options) {
    Engine::Debug::SetMinimumLevel(options.LogLevel);
    if (options.DataDir)
        if (const auto problem = UnusableFolder(*options.DataDir))
            return Refuse("--data-dir " + options.DataDir->string() + ": " + *problem);
    Engine::Paths::SetDataDir(options.DataDir);
    const auto dataDir = Engine::Paths::PersistentDataPath();
    const auto logFile = dataDir / "logs" / "gulpa.log";
    if (!Engine::Debug::SetLogFile(logFile)) {
        if (options.DataDir)
            return Refuse("--data-dir " + options.DataDir->string() + ": the log file " +
                          logFile.string() + " cannot be opened");
        Engine::Debug::LogWarning("Log file could not be opened in " + dataDir.string() +
                                  "; logging to standard error only");
    }
    if (options.SettingsFile) {
        std::string problem;
        if (!Engine::Settings::LoadOverrideFile(*options.SettingsFile, problem))
            return Refuse(problem);
    }
    const double fileCheckSeconds = Engine::Settings::GetDouble("Engine.Log.FileCheckSeconds", 1.0);
    if (fileCheckSeconds >= 0.0)
        Engine::SetLogFileCheckInterval(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(fileCheckSeconds)));
    if (options.Seed)
        Engine::Random::InitState(*options.Seed);
    Engine::Settings::Set("Ads.Network", options.Ads);
    if (options.RemoteConfigUrl)
        Engine::Settings::Set("Platform.RemoteConfig.Url", *options.RemoteConfigUrl);
    // Only real play keeps progress in the data folder; other runs leave the player's alone. A run
    // that opens a chosen level (the setting Game.StartLevel) plays it on a profile in memory.
    const int startLevel = Engine::Settings::GetInt("Game.StartLevel", -1);
    if (!KeepsProgress(options) || startLevel >= 0)
        Engine::Preferences::Use(std::make_unique<Engine::MemoryPreferenceStore>());
    else if (!Engine::Preferences::OpenPersistent(dataDir) && options.DataDir)
        return Refuse("--data-dir " + options.DataDir->string() +
                      ": the preferences database cannot be used (see the error above)");
    if (startLevel >= 0)
        Profile::SetLevel(startLevel);
    if (options.Start) {
        ApplyStartProfile(options.Start->Level, options.Start->Coins);
        if (options.Screenshot)
            PutOffRateUsPrompt(options.Start->Level);
    }
    return std::nullopt;
}

// The window's share of the options.
DesktopOptions DesktopOptionsFrom(const Options& options) {
    DesktopOptions desktop;
    desktop.Screenshot = options.Screenshot;
    desktop.Seconds = options.Seconds;
    desktop.Autoplay = options.Autoplay;
    desktop.BenchFrames = options.BenchFrames;
    return desktop;
}

// Everything after the command line: what one run of the program does.
int Run(const Options& options) {
    if (const std::optional<int> refused = SetUpEnvironment(options))
        return *refused;
    if (!options.Headless)
        return RunDesktop(DesktopOptionsFrom(options));
    if (options.BalanceReport)
        return RunBalanceReport(options);
    // Start-up in the loading scene, then the gameplay scene on the simulated clock.
    Engine::World world;
    if (Engine::SimulatedClock* clock = world.GetSimulatedClock())
        Engine::ApplyWallClockSettings(*clock);
    Engine::Input::Install(world);
    StartGame();
    AutoplayOptions autoplay;
    autoplay.Attempts = options.Autoplay;
    autoplay.Bot = options.Bot;
    autoplay.StopAfterSeconds = options.AutoplayStopAfter.value_or(0.0);
    RunAutoplay(autoplay, [&](const AttemptResult& r) {
        if (options.Start)
            std::cout << ToJson(FromAutoplay(r, options.Seed.value_or(0), options.Start->Coins))
                      << std::endl;
        else if (options.Json)
            std::cout << ToJson(r) << std::endl;
        else
            std::cout << "level " << r.Level << ": " << r.Score << "/" << r.Target << " "
                      << r.Outcome << std::endl;
    });
    if (options.Autoplay == 0)
        world.RunFor(options.Seconds);
    StopServices();
    return 0;
}

}  // namespace

int Main(int argc, char** argv) {
    ParseResult parsed = ParseCommandLine(argc, argv);
    if (parsed.ExitCode)
        return *parsed.ExitCode;
    if (parsed.Parsed.BalanceWorker)
        return RunBalanceWorker(parsed.Parsed, Run);
    return Run(parsed.Parsed);
}

}  // namespace Gulpa::App

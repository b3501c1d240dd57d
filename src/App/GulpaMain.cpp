#include "App/GulpaMain.h"

#include <iostream>

#include "App/Autoplay.h"
#include "App/CommandLine.h"
#include "App/Desktop/DesktopApp.h"
#include "App/Services.h"
#include "Engine/Device/Device.h"
#include "Engine/Input/Input.h"
#include "Engine/Log/Debug.h"
#include "Engine/Loop/World.h"
#include "Engine/Prefs/Preferences.h"
#include "Engine/Random/Random.h"
#include "Engine/Resources/Settings.h"

namespace Gulpa::App {

namespace {

// Data folder, log file, settings, random seed and preferences, before anything runs.
void SetUpEnvironment(const Options& options) {
    Engine::Debug::SetMinimumLevel(options.LogLevel);
    Engine::Paths::SetDataDir(options.DataDir);
    const auto dataDir = Engine::Paths::PersistentDataPath();
    if (!Engine::Debug::SetLogFile(dataDir / "logs" / "gulpa.log"))
        Engine::Debug::LogWarning("Log file could not be opened in " + dataDir.string() +
                                  "; logging to standard error only");
    if (options.SettingsFile)
        Engine::Settings::LoadOverrideFile(*options.SettingsFile);
    if (options.Seed)
        Engine::Random::InitState(*options.Seed);
    Engine::Settings::Set("Ads.Network", options.Ads);
    if (options.RemoteConfigUrl)
        Engine::Settings::Set("Platform.RemoteConfig.Url", *options.RemoteConfigUrl);
    Engine::Preferences::OpenPersistent(dataDir);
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

}  // namespace

int Main(int argc, char** argv) {
    ParseResult parsed = ParseCommandLine(argc, argv);
    if (parsed.ExitCode)
        return *parsed.ExitCode;
    const Options& options = parsed.Parsed;
    SetUpEnvironment(options);
    if (!options.Headless)
        return RunDesktop(DesktopOptionsFrom(options));
    // Start-up in the loading scene, then the gameplay scene on the simulated clock.
    Engine::World world;
    Engine::Input::Install(world);
    StartGame();
    AutoplayOptions autoplay;
    autoplay.Attempts = options.Autoplay;
    RunAutoplay(autoplay, [&](const AttemptResult& r) {
        if (options.Json)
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

}  // namespace Gulpa::App

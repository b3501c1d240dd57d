#include "App/CommandLine.h"

#include <iostream>

#include <CLI/CLI.hpp>

namespace Gulpa::App {

ParseResult ParseCommandLine(int argc, const char* const* argv) {
    ParseResult result;
    Options& o = result.Parsed;
    CLI::App app{"Gulpa: steer a hole, swallow the level, turn the haul on the boss."};
    app.name("gulpa");

    std::string dataDir, logLevel = "log", settingsFile;
    std::uint32_t seed = 0;
    app.add_option(
           "--data-dir", dataDir,
           "Keep all user data (preferences, logs, cache) in DIR instead of the XDG folders")
        ->option_text("DIR");
    app.add_flag("--headless", o.Headless, "Run without a window, on the simulated clock");
    app.add_option("--seed", seed, "Seed of the random source (repeatable runs)")->option_text("N");
    app.add_option("--log-level", logLevel, "Lowest level logged: log, warning, error or off")
        ->option_text("LEVEL")
        ->check(CLI::IsMember({"log", "warning", "error", "off"}, CLI::ignore_case));
    app.add_option("--seconds", o.Seconds, "Headless: simulated seconds to run")
        ->option_text("S")
        ->check(CLI::PositiveNumber);
    app.add_option("--settings", settingsFile,
                   "A JSON file of settings laid over the built-in ones")
        ->option_text("FILE")
        ->check(CLI::ExistingFile);

    app.add_option("--autoplay", o.Autoplay, "Headless: let the built-in bot play N attempts")
        ->option_text("N")
        ->check(CLI::NonNegativeNumber);
    app.add_flag("--json", o.Json, "Autoplay: print one JSON object per attempt");
    app.add_option("--ads", o.Ads,
                   "Advertisement networks: default (the SDK stand-ins) or editor (the fake)")
        ->option_text("NETWORK")
        ->check(CLI::IsMember({"default", "editor"}));
    std::string screenshot;
    app.add_option("--screenshot", screenshot,
                   "Open the window, play --seconds of simulated time, save the frame as a PNG")
        ->option_text("FILE");
    app.add_option("--bench-frames", o.BenchFrames,
                   "Open the window on the largest level and print the median and 99th "
                   "percentile frame time of N frames")
        ->option_text("N")
        ->check(CLI::NonNegativeNumber);
    std::string remoteConfig;
    app.add_option("--remote-config", remoteConfig,
                   "Fetch the remote configuration (a flat JSON object) from this http(s) URL")
        ->option_text("URL")
        ->check(CLI::Validator(
            [](const std::string& url) {
                return url.starts_with("http://") || url.starts_with("https://")
                           ? std::string()
                           : std::string("the URL must start with http:// or https://");
            },
            "URL"));

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        result.ExitCode = app.exit(e, std::cout, std::cerr);
        return result;
    }
    if (!dataDir.empty())
        o.DataDir = dataDir;
    if (!settingsFile.empty())
        o.SettingsFile = settingsFile;
    if (app.count("--seed"))
        o.Seed = seed;
    if (!screenshot.empty())
        o.Screenshot = screenshot;
    if (!remoteConfig.empty())
        o.RemoteConfigUrl = remoteConfig;
    Engine::ParseLogLevel(logLevel, o.LogLevel);
    return result;
}

}  // namespace Gulpa::App

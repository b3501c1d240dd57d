#include "App/CommandLine.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include <CLI/CLI.hpp>

namespace Gulpa::App {

namespace {

// A command line that cannot be run; the message is the whole line after "gulpa: ".
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

const char* const kControls =
    "Controls: drag with the mouse or a finger to steer the hole (W/A/S/D also steer); hold a\n"
    "weapon button to fire at the boss. Esc or Ctrl+Q quits (progress is saved), as does closing\n"
    "the window.\n";

// The text as a finite decimal number ("12", "+3", "2.5", "1e3"), or nullopt.
std::optional<double> Number(const std::string& text) {
    const char* begin = text.data() + (text.starts_with('+') ? 1 : 0);
    const char* end = text.data() + text.size();
    double value = 0.0;
    const auto [last, error] = std::from_chars(begin, end, value);
    if (begin == end || error != std::errc() || last != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A whole number in [min, max]; rule is how a person would state the range.
long long WholeNumber(const std::string& option, const std::string& text, long long min,
                      long long max, const std::string& rule) {
    const std::optional<double> value = Number(text);
    if (!value)
        throw UsageError(option + ": \"" + text + "\" is not a number");
    if (*value != std::floor(*value) || *value < static_cast<double>(min) ||
        *value > static_cast<double>(max))
        throw UsageError(option + " must be " + rule + ", not " + text);
    return static_cast<long long>(*value);
}

double PositiveNumber(const std::string& option, const std::string& text) {
    const std::optional<double> value = Number(text);
    if (!value)
        throw UsageError(option + ": \"" + text + "\" is not a number");
    if (*value <= 0.0)
        throw UsageError(option + " must be a number greater than 0, not " + text);
    return *value;
}

int Count(const std::string& option, const std::string& text) {
    constexpr long long max = std::numeric_limits<int>::max();
    const bool huge = Number(text).value_or(0) > static_cast<double>(max);
    const std::string rule = "a whole number of at least 0" +
                             (huge ? " and at most " + std::to_string(max) : std::string());
    return static_cast<int>(WholeNumber(option, text, 0, max, rule));
}

// Options that would do nothing in the chosen mode are refused rather than ignored.
void CheckModes(const Options& o, const CLI::App& app) {
    const auto given = [&app](const char* name) { return app.count(name) > 0; };
    if (o.Headless && given("--screenshot"))
        throw UsageError(
            "--screenshot saves a frame of the window; it cannot be used with --headless");
    if (o.Headless && given("--bench-frames"))
        throw UsageError("--bench-frames measures the window; it cannot be used with --headless");
    if (given("--screenshot") && given("--bench-frames"))
        throw UsageError("--screenshot and --bench-frames are two different runs; choose one");
    if (!o.Headless && given("--autoplay") && !given("--screenshot"))
        throw UsageError(
            "--autoplay in the window needs --screenshot (the bot plays until the frame is "
            "taken); use --headless --autoplay N to let it play attempts");
    if (given("--json") && !(o.Headless && o.Autoplay > 0))
        throw UsageError("--json prints the attempts of --headless --autoplay N (N at least 1)");
    if (given("--bot") && !(o.Headless && o.Autoplay > 0))
        throw UsageError("--bot chooses who plays --headless --autoplay N (N at least 1)");
    if (given("--seconds") && !o.Headless && !given("--screenshot"))
        throw UsageError("--seconds in the window needs --screenshot or --headless");
    if (given("--data-dir") && !o.DataDir)
        throw UsageError("--data-dir: the folder's name is empty");
}

}  // namespace

ParseResult ParseCommandLine(int argc, const char* const* argv) {
    ParseResult result;
    Options& o = result.Parsed;
    CLI::App app{"Gulpa: steer a hole, swallow the level, turn the haul on the boss."};
    app.name("gulpa");
    app.footer(kControls);

    std::string dataDir, logLevel = "warning", settingsFile, seed, seconds, autoplay, benchFrames;
    app.add_option(
           "--data-dir", dataDir,
           "Keep all user data (preferences, logs, cache) in DIR instead of the XDG folders")
        ->option_text("DIR");
    app.add_flag("--headless", o.Headless,
                 "Run without a window, on the simulated clock; progress is kept in memory "
                 "unless --data-dir is given");
    app.add_option("--seed", seed, "Seed of the random source (repeatable runs)")->option_text("N");
    app.add_option("--log-level", logLevel,
                   "Lowest level shown on standard error: log, warning (the default), error or "
                   "off (no log at all); the log file gets every line")
        ->option_text("LEVEL")
        ->check(CLI::IsMember({"log", "warning", "error", "off"}, CLI::ignore_case));
    app.add_option("--seconds", seconds,
                   "Simulated seconds to run: headless without --autoplay (default 10); with "
                   "--autoplay N, no attempt starts after S; or before --screenshot")
        ->option_text("S");
    app.add_option("--settings", settingsFile,
                   "A JSON file of settings laid over the built-in ones")
        ->option_text("FILE");

    app.add_option("--autoplay", autoplay,
                   "Headless: let the built-in bot play N attempts (with --screenshot: the bot "
                   "plays until the frame is taken)")
        ->option_text("N");
    std::string bot = "perfect";
    app.add_option("--bot", bot,
                   "Headless autoplay: perfect (the default) or player (plays like a person)")
        ->option_text("BOT")
        ->check(CLI::IsMember({"perfect", "player"}));
    app.add_flag("--json", o.Json, "Headless autoplay: print one JSON object per attempt");
    app.add_option("--ads", o.Ads,
                   "Advertisement networks: default (the SDK stand-ins) or editor (the fake)")
        ->option_text("NETWORK")
        ->check(CLI::IsMember({"default", "editor"}));
    std::string screenshot;
    app.add_option("--screenshot", screenshot,
                   "Open the window, play --seconds of simulated time, save the frame as a PNG; "
                   "progress is kept in memory")
        ->option_text("FILE");
    app.add_option("--bench-frames", benchFrames,
                   "Open the window on the largest level and print the median and 99th "
                   "percentile frame time of N frames")
        ->option_text("N");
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
        if (!dataDir.empty())
            o.DataDir = dataDir;
        if (!settingsFile.empty())
            o.SettingsFile = settingsFile;
        if (app.count("--settings") && !std::filesystem::is_regular_file(settingsFile))
            throw UsageError("--settings " + settingsFile + ": no such file");
        if (app.count("--seed"))
            o.Seed = static_cast<std::uint32_t>(
                WholeNumber("--seed", seed, 0, std::numeric_limits<std::uint32_t>::max(),
                            "a whole number from 0 to 4294967295"));
        if (app.count("--seconds"))
            o.Seconds = PositiveNumber("--seconds", seconds);
        if (app.count("--autoplay"))
            o.Autoplay = Count("--autoplay", autoplay);
        if (o.Headless && o.Autoplay > 0 && app.count("--seconds"))
            o.AutoplayStopAfter = o.Seconds;
        if (app.count("--bench-frames"))
            o.BenchFrames = Count("--bench-frames", benchFrames);
        o.Bot = bot == "player" ? BotKind::Player : BotKind::Perfect;
        if (!screenshot.empty())
            o.Screenshot = screenshot;
        if (!remoteConfig.empty())
            o.RemoteConfigUrl = remoteConfig;
        Engine::ParseLogLevel(logLevel, o.LogLevel);
        CheckModes(o, app);
    } catch (const CLI::Success& e) {  // --help
        result.ExitCode = app.exit(e, std::cout, std::cerr);
    } catch (const CLI::ParseError& e) {
        std::cerr << "gulpa: " << e.what() << " (see gulpa --help)" << std::endl;
        result.ExitCode = kUsageExitCode;
    } catch (const UsageError& e) {
        std::cerr << "gulpa: " << e.what() << std::endl;
        result.ExitCode = kUsageExitCode;
    }
    return result;
}

bool KeepsProgress(const Options& options) {
    if (options.Headless)
        return options.DataDir.has_value();
    return !options.Screenshot && options.BenchFrames == 0;
}

}  // namespace Gulpa::App

/*
 * Turns the argument list into an Options value, or into an exit code when the run must end at
 * once. CLI11 fills plain flags and words directly, while numbers, ranges and pairs arrive as text
 * and go through the small parsers here, so their errors share one wording. The rules on which
 * options go together run last, because they look both at what was typed and at the values already
 * stored. Problems travel as exceptions to the handlers in ParseCommandLine, which print one line
 * and set the code. KeepsProgress is asked afterwards, of the finished Options.
 */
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
    // std::from_chars takes a leading minus but no leading plus, so a plus is stepped over here:
    // "+3" is read as "3".
    const char* begin = text.data() + (text.starts_with('+') ? 1 : 0);
    const char* end = text.data() + text.size();
    double value = 0.0;
    // from_chars ignores the locale, so the decimal sign is a point on every machine, and it skips
    // no leading spaces.
    const auto [last, error] = std::from_chars(begin, end, value);
    // The whole text must be used up: "12x" stops before the x and is refused, and so is an empty
    // text. from_chars also reads "inf" and "nan", which the isfinite test turns away.
    if (begin == end || error != std::errc() || last != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A whole number in [min, max]; rule is how a person would state the range.
long long WholeNumber(const std::string& option, const std::string& text, long long min,
                      long long max, const std::string& rule) {
    // Reading through a double lets "1e3" pass as 1000. A double holds whole numbers exactly up to
    // 2^53, far above the largest limit passed in this file, so the comparisons below lose
    // nothing.
    const std::optional<double> value = Number(text);
    if (!value)
        throw UsageError(option + ": \"" + text + "\" is not a number");
    // The range is tested before the cast, since converting a double that does not fit the integer
    // type is undefined behaviour. Both ends of the range are allowed.
    if (*value != std::floor(*value) || *value < static_cast<double>(min) ||
        *value > static_cast<double>(max))
        throw UsageError(option + " must be " + rule + ", not " + text);
    return static_cast<long long>(*value);
}

// Fractions are welcome here, but zero is not: "0.5" gives 0.5, while "0" and "-2" are refused.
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
    // The upper limit is mentioned only to someone who went over it: "3000000000" is told "at
    // least 0 and at most 2147483647", "-1" just "at least 0". Text that is no number counts as 0
    // here and is reported by WholeNumber.
    const bool huge = Number(text).value_or(0) > static_cast<double>(max);
    const std::string rule = "a whole number of at least 0" +
                             (huge ? " and at most " + std::to_string(max) : std::string());
    return static_cast<int>(WholeNumber(option, text, 0, max, rule));
}

// "A-B" or "A": levels counted from 0, A at most B.
void ParseLevelRange(const std::string& text, BalanceOptions& b) {
    // Splits at the first dash, so "3-10" gives First 3 and Last 10, and "7" gives 7 for both.
    const std::size_t dash = text.find('-');
    const std::string rule = "a level or a range like 3-10 (levels counted from 0)";
    const auto level = [&](const std::string& part) {
        return static_cast<int>(
            WholeNumber("--levels", part, 0, std::numeric_limits<int>::max(), rule));
    };
    // Without this test "-3" would split into an empty first part, and the message would complain
    // about an empty text instead of showing what was typed.
    if (text.empty() || text.starts_with('-'))
        throw UsageError("--levels must be " + rule + ", not " + text);
    // With no dash, dash is npos and substr returns the whole text.
    b.First = level(text.substr(0, dash));
    // "3-" leaves an empty second part, which WholeNumber refuses, so an open range is not
    // accepted.
    b.Last = dash == std::string::npos ? *b.First : level(text.substr(dash + 1));
    if (*b.Last < *b.First)
        throw UsageError("--levels " + text + ": the first level is after the last");
}

// "K/N" with 1 <= K <= N.
void ParseShard(const std::string& text, BalanceOptions& b) {
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos)
        throw UsageError("--shard must be K/N (the K-th of N slices), not " + text);
    // Both halves go through the same test, and its message quotes the whole text rather than the
    // half that failed.
    const auto part = [&](const std::string& p) {
        const std::optional<double> value = Number(p);
        if (!value || *value != std::floor(*value) || *value < 1.0 ||
            *value > std::numeric_limits<int>::max())
            throw UsageError("--shard must be K/N with K from 1 to N, not " + text);
        return static_cast<int>(*value);
    };
    b.ShardIndex = part(text.substr(0, slash));
    b.ShardCount = part(text.substr(slash + 1));
    // Each half is at least 1 by now, so this last test completes 1 <= K <= N: "4/4" passes, "5/4"
    // does not.
    if (b.ShardIndex > b.ShardCount)
        throw UsageError("--shard " + text + ": there is no slice " + std::to_string(b.ShardIndex) +
                         " of " + std::to_string(b.ShardCount));
}

// "LEVEL:COINS".
StartProfile ParseStart(const std::string& text) {
    const std::size_t colon = text.find(':');
    const long long max = std::numeric_limits<int>::max();
    const std::string rule = "LEVEL:COINS, two whole numbers of at least 0";
    if (colon == std::string::npos)
        throw UsageError("--balance-start must be " + rule + ", not " + text);
    // "5:200" gives level 5 with 200 coins. Values in a braced list are evaluated left to right,
    // so a bad level is reported before bad coins.
    return {static_cast<int>(WholeNumber("--balance-start", text.substr(0, colon), 0, max, rule)),
            static_cast<int>(WholeNumber("--balance-start", text.substr(colon + 1), 0, max, rule))};
}

// The balance report's options need --balance-report, and some exclude each other.
void CheckBalanceModes(const Options& o, const CLI::App& app) {
    // count tells whether the option was typed, which Options cannot: "--runs 20" stores the same
    // value as leaving it out.
    const auto given = [&app](const char* name) { return app.count(name) > 0; };
    if (given("--balance-report") && !o.Headless)
        throw UsageError("--balance-report plays headless; add --headless");
    if (given("--balance-report") && given("--seed"))
        throw UsageError(
            "--seed cannot be used with --balance-report (it plays seeds 1 to --runs)");
    if (given("--balance-report") && given("--remote-config"))
        throw UsageError(
            "--remote-config cannot be used with --balance-report (its workers play "
            "the built-in configuration)");
    if (given("--balance-report") && given("--autoplay"))
        throw UsageError(
            "--balance-report plays its own attempts; it cannot be used with "
            "--autoplay");
    // These options are read for the report alone, so typing one without --balance-report is an
    // error even if its value is the default.
    for (const char* name :
         {"--levels", "--runs", "--jobs", "--shard", "--from-json", "--progress"})
        if (given(name) && !given("--balance-report"))
            throw UsageError(std::string(name) + " belongs to --balance-report FILE.html");
    // The loop above has already made sure that --balance-report is present here. Merging plays
    // nothing, so the options that choose what is played are refused.
    if (given("--from-json"))
        for (const char* name : {"--levels", "--runs", "--shard", "--bot"})
            if (given(name))
                throw UsageError(std::string(name) +
                                 " cannot be used with --from-json (the attempt files say it)");
    // Two uses are accepted: exactly one headless attempt, or a picture taken in the window.
    // "--autoplay 2" fails the first, as one profile describes one attempt's start.
    if (given("--balance-start") &&
        !((o.Headless && o.Autoplay == 1) || (!o.Headless && given("--screenshot"))))
        throw UsageError("--balance-start needs --headless --autoplay 1 or --screenshot");
    if (given("--balance-worker") && !(o.Headless && o.Autoplay == 1))
        throw UsageError("--balance-worker needs --headless --autoplay 1");
    // A worker gets its attempts on standard input, so options that would describe a single
    // attempt or start a report clash with it.
    for (const char* name : {"--balance-start", "--seed", "--json", "--balance-report"})
        if (given("--balance-worker") && given(name))
            throw UsageError(std::string(name) +
                             " cannot be used with --balance-worker (its tasks say it)");
}

// Options that would do nothing in the chosen mode are refused rather than ignored.
void CheckModes(const Options& o, const CLI::App& app) {
    const auto given = [&app](const char* name) { return app.count(name) > 0; };
    // The report's rules come first, so a command line that breaks several rules gets the report's
    // message. Only the first broken rule is printed, because each one throws.
    CheckBalanceModes(o, app);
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
    // The value is tested, not just the presence: "--autoplay 0" means no autoplay, so there would
    // be no attempts to print.
    if (given("--json") && !(o.Headless && o.Autoplay > 0))
        throw UsageError("--json prints the attempts of --headless --autoplay N (N at least 1)");
    // A balance report plays attempts without --autoplay, so it is a second reason to accept
    // --bot.
    if (given("--bot") && !(o.Headless && (o.Autoplay > 0 || o.BalanceReport)))
        throw UsageError(
            "--bot chooses who plays --headless --autoplay N (N at least 1) or "
            "--balance-report");
    if (given("--seconds") && o.Headless && o.BalanceReport)
        throw UsageError(
            "--seconds has no effect with --balance-report (the bot plays whole "
            "attempts)");
    if (given("--seconds") && !o.Headless && !given("--screenshot"))
        throw UsageError("--seconds in the window needs --screenshot or --headless");
    // ParseCommandLine leaves DataDir unset for an empty text, so typed but unset means that the
    // name was empty.
    if (given("--data-dir") && !o.DataDir)
        throw UsageError("--data-dir: the folder's name is empty");
}

}  // namespace

// Options are first described to CLI11, which keeps references to the variables, then parsed,
// converted and checked. When ExitCode is set, Parsed may be only partly filled, so callers must
// look at ExitCode before using it.
ParseResult ParseCommandLine(int argc, const char* const* argv) {
    ParseResult result;
    // A reference into the result: options bound to o's fields write straight into what is
    // returned.
    Options& o = result.Parsed;
    CLI::App app{"Gulpa: steer a hole, swallow the level, turn the haul on the boss."};
    app.name("gulpa");
    app.footer(kControls);

    // These hold the raw text until the conversions below. They must outlive app.parse, which
    // writes to them. Only logLevel needs a starting value, as it is read whether or not its
    // option is typed.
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
                // A CLI11 validator answers with an empty string to accept the value and with the
                // error text to refuse it.
                return url.starts_with("http://") || url.starts_with("https://")
                           ? std::string()
                           : std::string("the URL must start with http:// or https://");
            },
            "URL"));

    std::string balanceReport, levels, runs, jobs, shard, start;
    app.add_option("--balance-report", balanceReport,
                   "Headless: play every level --runs times and write a balance report (HTML "
                   "with plots, and FILE.json with every attempt)")
        ->option_text("FILE.html");
    app.add_option("--levels", levels, "Balance report: the levels to play, A-B (from 0)")
        ->option_text("A-B");
    app.add_option("--runs", runs, "Balance report: attempts per level, seeds 1 to N (default 20)")
        ->option_text("N");
    app.add_option("--jobs", jobs, "Balance report: worker processes (default: one per core)")
        ->option_text("J");
    app.add_option("--shard", shard,
                   "Balance report: play only the K-th of N slices and write its JSON")
        ->option_text("K/N");
    // Takes one file or more; the negative upper limit means there is no maximum.
    app.add_option("--from-json", o.Balance.FromJson,
                   "Balance report: merge these attempt files instead of playing")
        ->option_text("FILE.json...")
        ->expected(1, -1);
    app.add_flag("--progress", o.Balance.Progress,
                 "Balance report: draw the progress bar even when standard error is no terminal");
    // The balance report's workers: one attempt (or the level's picture) from this profile.
    app.add_option("--balance-start", start)->group("");
    // The balance report's workers: many such attempts, read on standard input.
    app.add_flag("--balance-worker", o.BalanceWorker)->group("");

    // The order matters: parse fills the texts, the conversions fill Options, and CheckModes reads
    // both. Anything thrown on the way skips the rest and ends in a handler below.
    try {
        app.parse(argc, argv);
        // Empty names are not stored, so an optional path that is set is never empty.
        if (!balanceReport.empty())
            o.BalanceReport = balanceReport;
        if (app.count("--balance-report") && balanceReport.empty())
            throw UsageError("--balance-report: the file's name is empty");
        if (app.count("--levels"))
            ParseLevelRange(levels, o.Balance);
        if (app.count("--runs"))
            o.Balance.Runs =
                static_cast<int>(WholeNumber("--runs", runs, 1, std::numeric_limits<int>::max(),
                                             "a whole number of at least 1"));
        // Typing 0 is refused; the 0 that stands for one worker per core comes only from leaving
        // --jobs out.
        if (app.count("--jobs"))
            o.Balance.Jobs = static_cast<int>(
                WholeNumber("--jobs", jobs, 1, 4096, "a whole number from 1 to 4096"));
        if (app.count("--shard"))
            ParseShard(shard, o.Balance);
        if (app.count("--balance-start"))
            o.Start = ParseStart(start);
        if (!dataDir.empty())
            o.DataDir = dataDir;
        if (!settingsFile.empty())
            o.SettingsFile = settingsFile;
        // Tests the typed option rather than the stored path, so an empty name fails here too, as
        // does a folder.
        if (app.count("--settings") && !std::filesystem::is_regular_file(settingsFile))
            throw UsageError("--settings " + settingsFile + ": no such file");
        // The limit is the largest 32-bit unsigned value, so the cast cannot change the number.
        if (app.count("--seed"))
            o.Seed = static_cast<std::uint32_t>(
                WholeNumber("--seed", seed, 0, std::numeric_limits<std::uint32_t>::max(),
                            "a whole number from 0 to 4294967295"));
        if (app.count("--seconds"))
            o.Seconds = PositiveNumber("--seconds", seconds);
        if (app.count("--autoplay"))
            o.Autoplay = Count("--autoplay", autoplay);
        // Must follow the conversions of --seconds and --autoplay. With "--headless --autoplay 50
        // --seconds 300" the limit becomes 300; without --seconds it stays unset, so the default
        // of 10 does not cut the attempts short.
        if (o.Headless && o.Autoplay > 0 && app.count("--seconds"))
            o.AutoplayStopAfter = o.Seconds;
        if (app.count("--bench-frames"))
            o.BenchFrames = Count("--bench-frames", benchFrames);
        // The IsMember check has let through only the two words, so anything but "player" is
        // "perfect".
        o.Bot = bot == "player" ? BotKind::Player : BotKind::Perfect;
        if (!screenshot.empty())
            o.Screenshot = screenshot;
        if (!remoteConfig.empty())
            o.RemoteConfigUrl = remoteConfig;
        Engine::ParseLogLevel(logLevel, o.LogLevel);
        // Last, because its rules read the converted values, such as Autoplay and DataDir.
        CheckModes(o, app);
    } catch (const CLI::Success& e) {  // --help
        // CLI::Success derives from CLI::ParseError, so this handler must stand before the next
        // one, or --help would be reported as an error. For help, exit prints the text on standard
        // output and returns 0.
        result.ExitCode = app.exit(e, std::cout, std::cerr);
    } catch (const CLI::ParseError& e) {
        // CLI11's own messages get a pointer to the help; a UsageError already states the rule
        // that was broken.
        std::cerr << "gulpa: " << e.what() << " (see gulpa --help)" << std::endl;
        result.ExitCode = kUsageExitCode;
    } catch (const UsageError& e) {
        std::cerr << "gulpa: " << e.what() << std::endl;
        result.ExitCode = kUsageExitCode;
    }
    return result;
}

// The answer depends on the options alone, and the order of the tests matters: the first one that
// applies decides.
bool KeepsProgress(const Options& options) {
    // Tested before DataDir, so a report or worker given a data folder still keeps nothing.
    if (options.Start || options.BalanceReport || options.BalanceWorker)
        return false;
    if (options.Headless)
        return options.DataDir.has_value();
    // In the window, "--bench-frames 0" is the same as not measuring, so such a run counts as real
    // play.
    return !options.Screenshot && options.BenchFrames == 0;
}

}  // namespace Gulpa::App

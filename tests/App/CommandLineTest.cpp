/*
 * Runs the command-line parser in process on made-up argument lists and checks the parsed values,
 * the exit code and the printed text. Parse supplies the program name and calls the parser;
 * ParseRefused puts a capture of standard error around that and returns both results as a Refusal.
 * An empty exit code means the program goes on to run, while a set one means it ends, with 0 for
 * help. The larger tests walk tables of argument lists, and Joined names the row that failed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "App/CommandLine.h"

using namespace Gulpa::App;

namespace {

// Takes the list by value, so the program name goes into a copy and the callers' tables stay
// unchanged. By the argv convention the name comes first: {"--seed", "7"} is passed on as three
// arguments. No null pointer ends the array, so the count alone bounds it.
ParseResult Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "gulpa");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

// A refused command line: its exit code and what it wrote to standard error.
struct Refusal {
    // Empty when the command line was accepted, which lets a test use ParseRefused to show that
    // nothing was refused.
    std::optional<int> ExitCode;
    std::string Stderr;
};

Refusal ParseRefused(const std::vector<const char*>& args) {
    // The capture must start before parsing and be fetched after it, because fetching also ends
    // it. GoogleTest allows one capture of standard error at a time, so don't call this while
    // another is open.
    testing::internal::CaptureStderr();
    const ParseResult r = Parse(args);
    return {r.ExitCode, testing::internal::GetCapturedStderr()};
}

// Puts one space between arguments, for failure messages: {"--seed", "7"} gives "--seed 7". The
// text is still empty at the first argument, so no space leads.
std::string Joined(const std::vector<const char*>& args) {
    std::string all;
    for (const char* a : args)
        all += std::string(all.empty() ? "" : " ") + a;
    return all;
}

TEST(CommandLineTest, DefaultsWithoutArguments) {
    const ParseResult r = Parse({});
    EXPECT_FALSE(r.ExitCode);
    EXPECT_FALSE(r.Parsed.Headless);
    EXPECT_FALSE(r.Parsed.DataDir);
    EXPECT_FALSE(r.Parsed.Seed);
    EXPECT_EQ(r.Parsed.LogLevel, Engine::LogLevel::Warning);  // debug lines: the log file only
}

TEST(CommandLineTest, ReadsEveryOption) {
    const ParseResult r = Parse({"--headless", "--data-dir", "/tmp/g", "--seed", "7", "--log-level",
                                 "Warning", "--seconds", "2.5"});
    // Stops here on a refusal, since the parsed values below mean something only when the program
    // is to go on.
    ASSERT_FALSE(r.ExitCode);
    EXPECT_TRUE(r.Parsed.Headless);
    EXPECT_EQ(r.Parsed.DataDir, std::filesystem::path("/tmp/g"));
    EXPECT_EQ(r.Parsed.Seed, 7u);
    EXPECT_EQ(r.Parsed.LogLevel, Engine::LogLevel::Warning);
    EXPECT_DOUBLE_EQ(r.Parsed.Seconds, 2.5);
}

TEST(CommandLineTest, HelpAndBadArgumentsEndTheProgram) {
    // An empty optional does not equal 0, so this checks both that help ends the program and that
    // it does so with success.
    EXPECT_EQ(Parse({"--help"}).ExitCode, 0);
    const struct {
        std::vector<const char*> Args;
    } bad[] = {{{"--seed", "minus"}}, {{"--log-level", "loud"}},
               {{"--seconds", "-1"}}, {{"--no-such-option"}},
               {{"--ads", "other"}},  {{"--settings", "/no/such/file.json"}}};
    for (const auto& c : bad) {
        // Keeps the expected complaints out of the test's output. The text is dropped, as this
        // test is about the exit code alone.
        testing::internal::CaptureStderr();
        const ParseResult r = Parse(c.Args);
        testing::internal::GetCapturedStderr();
        // Has to be an ASSERT, because the next line dereferences the optional.
        ASSERT_TRUE(r.ExitCode) << c.Args[0];
        EXPECT_NE(*r.ExitCode, 0) << c.Args[0];
    }
}

// Each bad value gets one line that says what the option takes, as a person would put it.
TEST(CommandLineTest, BadNumbersAreRefusedInOneLineThatSaysWhatIsWanted) {
    // Three kinds of refusal are told apart: text that is no number ("abc", "0x10"), a number that
    // is not whole (1.5), and one out of range. The upper limit is named only where it was passed,
    // so 3e9 gets it and -1 does not. The --autoplay and --seconds rows carry --headless because
    // those options are refused in the plain window, which would hide the message wanted here.
    const struct {
        std::vector<const char*> Args;
        const char* Line;
    } cases[] = {
        {{"--headless", "--autoplay", "-1"},
         "gulpa: --autoplay must be a whole number of at least 0, not -1\n"},
        {{"--headless", "--autoplay", "abc"}, "gulpa: --autoplay: \"abc\" is not a number\n"},
        {{"--headless", "--autoplay", "1.5"},
         "gulpa: --autoplay must be a whole number of at least 0, not 1.5\n"},
        {{"--headless", "--autoplay", "3e9"},
         "gulpa: --autoplay must be a whole number of at least 0 and at most 2147483647, not "
         "3e9\n"},
        {{"--bench-frames", "-5"},
         "gulpa: --bench-frames must be a whole number of at least 0, not -5\n"},
        {{"--seed", "4294967296"},
         "gulpa: --seed must be a whole number from 0 to 4294967295, not 4294967296\n"},
        {{"--seed", "minus"}, "gulpa: --seed: \"minus\" is not a number\n"},
        {{"--headless", "--seconds", "0"},
         "gulpa: --seconds must be a number greater than 0, not 0\n"},
        {{"--headless", "--seconds", "inf"}, "gulpa: --seconds: \"inf\" is not a number\n"},
        {{"--headless", "--seconds", ""}, "gulpa: --seconds: \"\" is not a number\n"},
        {{"--headless", "--seconds", "+"}, "gulpa: --seconds: \"+\" is not a number\n"},
        {{"--headless", "--autoplay", "0x10"}, "gulpa: --autoplay: \"0x10\" is not a number\n"},
    };
    for (const auto& c : cases) {
        const Refusal r = ParseRefused(c.Args);
        EXPECT_EQ(r.ExitCode, kUsageExitCode) << Joined(c.Args);
        // Compares the whole output, so a second line or a missing line end fails too.
        EXPECT_EQ(r.Stderr, c.Line) << Joined(c.Args);
    }
    // Edges that are fine.
    const ParseResult r = Parse({"--headless", "--seed", "4294967295", "--autoplay", "0"});
    // 4294967295 is the largest 32-bit unsigned value, one below the seed refused above; an
    // attempt count of 0 is also accepted.
    ASSERT_FALSE(r.ExitCode);
    EXPECT_EQ(r.Parsed.Seed, 4294967295u);
    EXPECT_EQ(Parse({"--headless", "--seconds", "0.25"}).Parsed.Seconds, 0.25);
    // With the bot: the time after which no attempt starts.
    EXPECT_EQ(
        Parse({"--headless", "--autoplay", "9", "--seconds", "3600"}).Parsed.AutoplayStopAfter,
        3600.0);
    // Without --autoplay the same option sets only Seconds, and the bot's limit stays empty.
    EXPECT_FALSE(Parse({"--headless", "--seconds", "5"}).Parsed.AutoplayStopAfter);
    // A leading plus is fine before digits, although a plus alone was refused above.
    EXPECT_EQ(Parse({"--headless", "--autoplay", "+2"}).Parsed.Autoplay, 2);
    // The value decides and not the spelling: 1e2 is the whole number 100, so it counts as an
    // attempt count.
    EXPECT_EQ(Parse({"--headless", "--autoplay", "1e2"}).Parsed.Autoplay, 100);
}

// An option that would do nothing in the chosen mode is refused, naming the option.
TEST(CommandLineTest, OptionsThatDoNothingInTheChosenModeAreRefused) {
    // The presence of an option counts, not its value, so --bench-frames 0 is refused with
    // --headless just like 10. For --json the rows ask for more: it needs --headless and at least
    // one attempt, so --autoplay 0 does not satisfy it.
    const struct {
        std::vector<const char*> Args;
        const char* Named;
    } refused[] = {
        {{"--headless", "--screenshot", "f.png"}, "--screenshot"},
        {{"--headless", "--bench-frames", "10"}, "--bench-frames"},
        {{"--headless", "--bench-frames", "0"}, "--bench-frames"},
        {{"--screenshot", "f.png", "--bench-frames", "10"}, "--bench-frames"},
        {{"--json"}, "--json"},
        {{"--headless", "--json"}, "--json"},
        {{"--headless", "--autoplay", "0", "--json"}, "--json"},
        {{"--screenshot", "f.png", "--autoplay", "1", "--json"}, "--json"},
        {{"--autoplay", "2"}, "--autoplay"},
        {{"--bench-frames", "10", "--autoplay", "1"}, "--autoplay"},
        {{"--seconds", "5"}, "--seconds"},
        {{"--bench-frames", "10", "--seconds", "5"}, "--seconds"},
        {{"--headless", "--data-dir", ""}, "--data-dir"},
    };
    for (const auto& c : refused) {
        const Refusal r = ParseRefused(c.Args);
        EXPECT_EQ(r.ExitCode, kUsageExitCode) << Joined(c.Args);
        EXPECT_TRUE(r.Stderr.starts_with("gulpa: ")) << r.Stderr;
        EXPECT_NE(r.Stderr.find(c.Named), std::string::npos) << r.Stderr;
        // Exactly one line end, so the refusal is a single complete line with no usage text after
        // it.
        EXPECT_EQ(std::count(r.Stderr.begin(), r.Stderr.end(), '\n'), 1) << r.Stderr;
    }
    // The counterparts of the refused rows, which keep the rules from growing too strict. For
    // example, --autoplay and --seconds are refused in the plain window but accepted together with
    // --screenshot.
    const std::vector<const char*> accepted[] = {
        {"--headless", "--autoplay", "3", "--json"},
        {"--headless", "--seconds", "5"},
        {"--screenshot", "f.png", "--autoplay", "1", "--seconds", "12"},
        {"--bench-frames", "100"},
        {},
    };
    for (const auto& args : accepted)
        EXPECT_FALSE(ParseRefused(args).ExitCode) << Joined(args);
}

// Progress lives in the data folder only for real play: the window, or headless when a folder is
// named. Screenshots and measurements never touch it, even with a folder.
TEST(CommandLineTest, OnlyRealPlayKeepsProgress) {
    // The rows pair the same mode with and without a folder: --headless changes from false to true
    // when one is named, while --screenshot stays false either way.
    const struct {
        std::vector<const char*> Args;
        bool Keeps;
    } cases[] = {
        {{}, true},
        {{"--data-dir", "/tmp/g"}, true},
        {{"--headless"}, false},
        {{"--headless", "--autoplay", "3"}, false},
        {{"--headless", "--data-dir", "/tmp/g"}, true},
        {{"--screenshot", "f.png"}, false},
        {{"--screenshot", "f.png", "--data-dir", "/tmp/g"}, false},
        {{"--bench-frames", "10", "--data-dir", "/tmp/g"}, false},
    };
    for (const auto& c : cases) {
        const ParseResult r = Parse(c.Args);
        // A refused line would leave nothing useful to ask KeepsProgress about, so the test stops
        // and names the row.
        ASSERT_FALSE(r.ExitCode) << Joined(c.Args);
        EXPECT_EQ(KeepsProgress(r.Parsed), c.Keeps) << Joined(c.Args);
    }
}

TEST(CommandLineTest, HelpListsTheControlsAndHowToQuit) {
    // Help goes to standard output, unlike the refusals, so this needs the other capture.
    testing::internal::CaptureStdout();
    EXPECT_EQ(Parse({"--help"}).ExitCode, 0);
    const std::string help = testing::internal::GetCapturedStdout();
    for (const char* words : {"drag", "W/A/S/D", "Esc", "Ctrl+Q"})
        EXPECT_NE(help.find(words), std::string::npos) << words;
}

}  // namespace

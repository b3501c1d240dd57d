// The balance report's options: what they read into, and each request that cannot be met refused
// in one line with the usage exit code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "App/CommandLine.h"

using namespace Gulpa::App;

namespace {

// Turns argument lists into ParseResult values and checks either the fields read or the text
// printed on stderr. Parse puts the program name in front of the arguments, as argv has it, and
// captures stderr only to drop it, so it serves the cases that look at the result alone. The
// refusal test needs the text, so it makes the same call itself and keeps what was captured.
ParseResult Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "gulpa");
    testing::internal::CaptureStderr();
    ParseResult r = ParseCommandLine(static_cast<int>(args.size()), args.data());
    testing::internal::GetCapturedStderr();
    return r;
}

TEST(BalanceCommandLineTest, ReadsTheReportsOptions) {
    const ParseResult r =
        Parse({"--headless", "--balance-report", "r.html", "--levels", "3-10", "--runs", "5",
               "--jobs", "4", "--bot", "player", "--shard", "2/4", "--progress"});
    // An exit code that tests false means the arguments were accepted. ASSERT ends the test
    // otherwise, because the fields below would then say nothing useful.
    ASSERT_FALSE(r.ExitCode);
    const Options& o = r.Parsed;
    EXPECT_EQ(o.BalanceReport, std::filesystem::path("r.html"));
    EXPECT_EQ(o.Balance.First, 3);
    EXPECT_EQ(o.Balance.Last, 10);
    EXPECT_EQ(o.Balance.Runs, 5);
    EXPECT_EQ(o.Balance.Jobs, 4);
    EXPECT_EQ(o.Bot, BotKind::Player);
    EXPECT_EQ(o.Balance.ShardIndex, 2);
    EXPECT_EQ(o.Balance.ShardCount, 4);
    EXPECT_TRUE(o.Balance.Progress);
    // A report run keeps no progress, even though no data folder is named here.
    EXPECT_FALSE(KeepsProgress(o));

    // A single number is a range of one level, so "7" sets both First and Last to 7. With --runs
    // left out, the count falls back to 20.
    const ParseResult one = Parse({"--headless", "--balance-report", "r.html", "--levels", "7"});
    ASSERT_FALSE(one.ExitCode);
    EXPECT_EQ(one.Parsed.Balance.First, 7);
    EXPECT_EQ(one.Parsed.Balance.Last, 7);
    EXPECT_EQ(one.Parsed.Balance.Runs, 20);

    // --from-json takes a list: both names after it end up in FromJson.
    const ParseResult merge =
        Parse({"--headless", "--balance-report", "r.html", "--from-json", "a.json", "b.json"});
    ASSERT_FALSE(merge.ExitCode);
    EXPECT_EQ(merge.Parsed.Balance.FromJson.size(), 2u);

    // The workers: one attempt from a given profile, never kept in the data folder.
    const ParseResult worker = Parse(
        {"--headless", "--autoplay", "1", "--balance-start", "4:150", "--data-dir", "/tmp/w"});
    ASSERT_FALSE(worker.ExitCode);
    // Start holds a value only when --balance-start was given. "4:150" splits at the colon into
    // level 4 and 150 coins.
    EXPECT_EQ(worker.Parsed.Start->Level, 4);
    EXPECT_EQ(worker.Parsed.Start->Coins, 150);
    EXPECT_FALSE(KeepsProgress(worker.Parsed));

    // The workers that play many such attempts, read on standard input.
    const ParseResult many = Parse({"--headless", "--autoplay", "1", "--bot", "player",
                                    "--balance-worker", "--data-dir", "/tmp/w"});
    ASSERT_FALSE(many.ExitCode);
    EXPECT_TRUE(many.Parsed.BalanceWorker);
    // Start stays empty here, since each task brings its own level and coins.
    EXPECT_FALSE(many.Parsed.Start);
    EXPECT_FALSE(KeepsProgress(many.Parsed));
}

TEST(BalanceCommandLineTest, RequestsThatCannotBeMetAreRefusedInOneLine) {
    // Each row holds the arguments without the program name and the whole expected stderr text,
    // newline included, so an extra line or a changed word fails. Near misses get different
    // messages: "5/4" is well formed but names no slice, while "0/4" breaks the form itself, and
    // "-3" is refused as a malformed range rather than read as a negative level.
    const struct {
        std::vector<const char*> Args;
        const char* Line;
    } cases[] = {
        {{"--balance-report", "r.html"},
         "gulpa: --balance-report plays headless; add --headless\n"},
        {{"--headless", "--balance-report", "r.html", "--levels", "9-3"},
         "gulpa: --levels 9-3: the first level is after the last\n"},
        {{"--headless", "--balance-report", "r.html", "--levels", "a-3"},
         "gulpa: --levels: \"a\" is not a number\n"},
        {{"--headless", "--balance-report", "r.html", "--levels", "-3"},
         "gulpa: --levels must be a level or a range like 3-10 (levels counted from 0), not -3\n"},
        {{"--headless", "--balance-report", "r.html", "--shard", "5/4"},
         "gulpa: --shard 5/4: there is no slice 5 of 4\n"},
        {{"--headless", "--balance-report", "r.html", "--shard", "0/4"},
         "gulpa: --shard must be K/N with K from 1 to N, not 0/4\n"},
        {{"--headless", "--balance-report", "r.html", "--shard", "2"},
         "gulpa: --shard must be K/N (the K-th of N slices), not 2\n"},
        {{"--headless", "--balance-report", "r.html", "--runs", "0"},
         "gulpa: --runs must be a whole number of at least 1, not 0\n"},
        {{"--headless", "--balance-report", "r.html", "--jobs", "0"},
         "gulpa: --jobs must be a whole number from 1 to 4096, not 0\n"},
        {{"--headless", "--balance-report", "r.html", "--seed", "4"},
         "gulpa: --seed cannot be used with --balance-report (it plays seeds 1 to --runs)\n"},
        {{"--headless", "--runs", "3"}, "gulpa: --runs belongs to --balance-report FILE.html\n"},
        {{"--headless", "--balance-report", "r.html", "--autoplay", "3"},
         "gulpa: --balance-report plays its own attempts; it cannot be used with --autoplay\n"},
        {{"--headless", "--balance-report", "r.html", "--from-json", "a.json", "--runs", "3"},
         "gulpa: --runs cannot be used with --from-json (the attempt files say it)\n"},
        {{"--headless", "--balance-start", "3:10"},
         "gulpa: --balance-start needs --headless --autoplay 1 or --screenshot\n"},
        {{"--headless", "--balance-worker"},
         "gulpa: --balance-worker needs --headless --autoplay 1\n"},
        {{"--headless", "--autoplay", "1", "--balance-worker", "--seed", "3"},
         "gulpa: --seed cannot be used with --balance-worker (its tasks say it)\n"},
        {{"--headless", "--autoplay", "1", "--balance-worker", "--balance-start", "3:10"},
         "gulpa: --balance-start cannot be used with --balance-worker (its tasks say it)\n"},
    };
    for (const auto& c : cases) {
        // The rows are const, so the program name goes into a copy.
        std::vector<const char*> args = c.Args;
        args.insert(args.begin(), "gulpa");
        testing::internal::CaptureStderr();
        const ParseResult r = ParseCommandLine(static_cast<int>(args.size()), args.data());
        // The capture is closed in the same pass that opened it, because gtest allows one stderr
        // capturer at a time and the next row opens another.
        const std::string err = testing::internal::GetCapturedStderr();
        // The expected line is printed on failure to tell which row of the table broke.
        EXPECT_EQ(r.ExitCode, kUsageExitCode) << c.Line;
        EXPECT_EQ(err, c.Line);
    }
}

}  // namespace

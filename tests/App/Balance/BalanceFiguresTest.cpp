// The figures of the balance report and its attempt files: the Wilson interval, quartiles, the
// slices of the (level, run) pairs, spikes and the coins at the measured rates, and attempt files
// written, read back, refused and merged.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "App/Balance/AttemptFile.h"
#include "App/Balance/AttemptPlan.h"
#include "App/Balance/BalanceStats.h"
#include "App/Balance/ProgressBar.h"

using namespace Gulpa::App;

namespace {

// Checks the report's arithmetic on small inputs whose results can be worked out by hand, then the
// files that carry attempts between runs. Attempt and ThreeLevels build one made-up run of three
// levels with four seeds each, and the summary, file and merge tests all start from it. Shards
// cuts that run up with PlanAttempts, so the merge tests join slices made by the same plan that
// the slicing test checks for overlaps and gaps.
TEST(BalanceFiguresTest, WilsonIntervalAtNinetyPercent) {
    // At 90 percent z is about 1.645 and z squared about 2.706. With all 20 won the low end is 20
    // / (20 + 2.706) = 0.8808, and with none won the high end is 2.706 / 22.706 = 0.1192.
    const struct {
        int Wins, N;
        double Low, High;
    } cases[] = {
        {20, 20, 0.8808, 1.0},     // all won: the top is 1, the bottom well below
        {0, 20, 0.0, 0.1192},      // none won
        {10, 20, 0.3274, 0.6726},  // symmetric about one half
        {18, 20, 0.7383, 0.9663}, {1, 1, 0.2699, 1.0},
    };
    for (const auto& c : cases) {
        const Interval i = WilsonInterval(c.Wins, c.N);
        // The table is rounded to four places, so the tolerance must be wider than that rounding.
        EXPECT_NEAR(i.Low, c.Low, 5e-4) << c.Wins << "/" << c.N;
        EXPECT_NEAR(i.High, c.High, 5e-4) << c.Wins << "/" << c.N;
    }
    // With no attempts the share of wins would be 0/0. The answer is the whole range from 0 to 1,
    // meaning nothing is known.
    const Interval none = WilsonInterval(0, 0);
    EXPECT_EQ(none.Low, 0.0);
    EXPECT_EQ(none.High, 1.0);
}

TEST(BalanceFiguresTest, QuartilesInterpolateBetweenSortedValues) {
    // The input is unsorted on purpose. Sorted, it is 1 to 6, and the first quartile lies at index
    // 0.25 * 5 = 1.25, a quarter of the way from 2 to 3, which gives 2.25. The third lies at index
    // 3.75 and gives 4.75.
    const FiveNumbers f = Summarize({5.0, 1.0, 4.0, 2.0, 3.0, 6.0});
    EXPECT_DOUBLE_EQ(f.Min, 1.0);
    EXPECT_DOUBLE_EQ(f.Q1, 2.25);
    EXPECT_DOUBLE_EQ(f.Median, 3.5);
    EXPECT_DOUBLE_EQ(f.Q3, 4.75);
    EXPECT_DOUBLE_EQ(f.Max, 6.0);
    // One value is its own quartile, with no neighbour to interpolate towards; an empty list gives
    // 0 rather than an error.
    const FiveNumbers one = Summarize({0.7});
    EXPECT_DOUBLE_EQ(one.Q1, 0.7);
    EXPECT_DOUBLE_EQ(one.Q3, 0.7);
    EXPECT_DOUBLE_EQ(Summarize({}).Median, 0.0);
}

TEST(BalanceFiguresTest, ShardsSliceThePairsWithoutOverlapOrGap) {
    // Levels 2 to 6 are five levels, and seven seeds each make 35 pairs. They run from the lowest
    // level to the highest, with seeds counted from 1.
    const std::vector<PlannedAttempt> whole = PlanAttempts(2, 6, 7);
    ASSERT_EQ(whole.size(), 35u);
    EXPECT_EQ(whole.front().Level, 2);
    EXPECT_EQ(whole.front().Seed, 1u);
    EXPECT_EQ(whole.back().Level, 6);
    EXPECT_EQ(whole.back().Seed, 7u);
    // The counts cover no slicing, an uneven split (35 by 4), one pair per shard, and more shards
    // than pairs, where at least 15 of the 50 must be empty.
    for (const int count : {1, 4, 35, 50}) {
        std::set<std::pair<int, std::uint32_t>> seen;
        std::size_t total = 0;
        for (int k = 1; k <= count; ++k)
            for (const PlannedAttempt& p : PlanAttempts(2, 6, 7, k, count)) {
                // insert reports false for a pair already seen, which catches an overlap. The
                // total compared below catches a pair left out.
                EXPECT_TRUE(seen.insert({p.Level, p.Seed}).second) << k << "/" << count;
                ++total;
            }
        EXPECT_EQ(total, whole.size()) << count << " shards";
    }
}

// The fixed figures give round ratios: a win scores 120 / 100 = 1.2 of the target, the clock used
// is (50 - 10) / 50 = 0.8, and 30 of 40 props are swallowed. The balance is the 100 starting coins
// plus net, so net is exactly what the attempt earns.
BalanceAttempt Attempt(int level, std::uint32_t seed, bool won, double net = 0.0) {
    BalanceAttempt a;
    a.Level = level;
    a.Seed = seed;
    a.Won = won;
    a.Score = won ? 120.0 : 40.0;
    a.Target = 100.0;
    a.ClockSeconds = 50.0;
    a.ClockLeft = 10.0;
    a.Props = 40;
    a.Swallowed = 30;
    a.StartCoins = 100;
    a.Balance = 100.0 + net;
    a.Boosters = {"TimeBooster"};
    a.GameSeconds = 61.5;
    return a;
}

// Twelve attempts, each with a net of 20 coins. Several tests rely on these exact numbers and on
// the order by level and then seed, so a change here moves their expected values.
AttemptFile ThreeLevels() {
    AttemptFile f;
    f.Bot = "player";
    f.First = 0;
    f.Last = 2;
    f.Runs = 4;
    for (int level = 0; level < 3; ++level)
        f.Meta.Levels.push_back({level, 40.0 + level, 60.0, 20, 20 + level, 0});
    // Works on the levels already in Meta, so it has to come after the loop that adds them.
    CountStartCoins(f.Meta);
    f.Meta.Prices = {{"Timer", 1, 30}, {"Size", 1, 40}};
    // Level 0 and 2 always won, level 1 once in four: a spike.
    for (int level = 0; level < 3; ++level)
        for (std::uint32_t seed = 1; seed <= 4; ++seed)
            f.Attempts.push_back(Attempt(level, seed, level != 1 || seed == 3, 20.0));
    return f;
}

TEST(BalanceFiguresTest, LevelsShowSpikesAndTheCoinsOfAPlayerAtTheMeasuredRates) {
    const std::vector<LevelSummary> levels = SummarizeLevels(ThreeLevels());
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_FALSE(levels[0].Spike);
    EXPECT_TRUE(levels[1].Spike);
    // Only seed 3 wins level 1, which is one in four.
    EXPECT_DOUBLE_EQ(levels[1].WinRate, 0.25);
    EXPECT_DOUBLE_EQ(levels[0].ScoreRatio.Median, 1.2);
    EXPECT_DOUBLE_EQ(levels[0].ClockUsed.Median, 0.8);
    EXPECT_DOUBLE_EQ(levels[0].PropsShare.Median, 0.75);
    // Start coins: the extra rewards of the levels before (20, then 20 + 21).
    EXPECT_EQ(levels[1].StartCoins, 20);
    EXPECT_EQ(levels[2].StartCoins, 41);
    // At the rates: 20 net a level-0 attempt, one attempt; level 1 needs four attempts of 20.
    EXPECT_DOUBLE_EQ(*levels[0].CoinsAtRate, 0.0);
    EXPECT_DOUBLE_EQ(*levels[1].CoinsAtRate, 20.0);
    // A win rate of 0.25 means 1 / 0.25 = 4 attempts on level 1, so the 20 coins brought in grow
    // by 4 * 20 to 100.
    EXPECT_DOUBLE_EQ(*levels[2].CoinsAtRate, 100.0);
}

TEST(BalanceFiguresTest, NoCoinsAtTheRatesPastALevelNeverWon) {
    AttemptFile f = ThreeLevels();
    for (BalanceAttempt& a : f.Attempts)
        a.Won = a.Level != 1;
    const std::vector<LevelSummary> levels = SummarizeLevels(f);
    // The coins on reaching level 1 depend on level 0 alone, so they are still known. Level 2 has
    // no value, because a win rate of 0 gives no finite number of attempts to get there.
    EXPECT_TRUE(levels[1].CoinsAtRate);
    EXPECT_FALSE(levels[2].CoinsAtRate);
}

// Gives each test a folder of its own, made before and removed after it. The process id in the
// name keeps test programs running at the same time apart.
class AttemptFileTest : public testing::Test {
protected:
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() /
               ("gulpa-attempt-file-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned. An existing file of that name is overwritten.
        std::ofstream(_dir / name) << text;
        return _dir / name;
    }
    std::filesystem::path _dir;
};

TEST_F(AttemptFileTest, WrittenFileReadsBackTheSame) {
    const AttemptFile f = ThreeLevels();
    std::string error;
    ASSERT_TRUE(WriteAttemptFile(_dir / "a.json", f, error)) << error;
    AttemptFile back;
    ASSERT_TRUE(ReadAttemptFile(_dir / "a.json", back, error)) << error;
    EXPECT_EQ(back.Bot, f.Bot);
    EXPECT_EQ(back.Runs, f.Runs);
    EXPECT_EQ(back.Meta, f.Meta);
    EXPECT_EQ(back.Attempts, f.Attempts);
    EXPECT_EQ(ToJson(back), ToJson(f));
    // The attempt file sits beside the report: an extension is replaced, and a name without one
    // gets .json.
    EXPECT_EQ(AttemptFileFor("out/report.html"), std::filesystem::path("out/report.json"));
    EXPECT_EQ(AttemptFileFor("report"), std::filesystem::path("report.json"));
}

TEST_F(AttemptFileTest, BadFilesAreRefusedNamingFileAndFault) {
    std::string good = ToJson(ThreeLevels());
    // Changes the first match in a copy of the good text, so an edit to "won" or "seed" lands in
    // attempt 1. The searched text must occur, or replace throws on the npos position.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const struct {
        std::string Text;
        std::string Says;
    } cases[] = {
        {"{\"gulpa_balance\": 1,\n  \"bot\": ", "a.json:2:"},  // cut short: line and column
        {"[1, 2]", "not a balance attempt file"},
        {replaced("\"bot\": \"player\"", "\"bot\": \"robot\""), "\"bot\" must be"},
        {replaced("\"runs\": 4", "\"runs\": \"4\""), "\"runs\" must be a whole number"},
        {replaced("\"won\":true", "\"won\":1"), "attempt 1: \"won\" has the wrong kind"},
        {replaced("\"seed\":1", "\"seed\":9"), "outside the levels and runs"},
        {replaced("\"gulpa_balance\": 1", "\"gulpa_balance\": 2"), "format 2"},
    };
    for (const auto& c : cases) {
        AttemptFile f;
        std::string error;
        EXPECT_FALSE(ReadAttemptFile(Write("a.json", c.Text), f, error)) << c.Says;
        // The message must name the full path as well as the fault, since a merge reads several
        // files.
        EXPECT_NE(error.find((_dir / "a.json").string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.Says), std::string::npos) << error;
    }
    AttemptFile f;
    std::string error;
    EXPECT_FALSE(ReadAttemptFile(_dir / "missing.json", f, error));
    EXPECT_NE(error.find("missing.json: no such file"), std::string::npos) << error;
}

// Every shard keeps the run's bot, levels, runs and meta, and takes just the attempts its slice of
// the plan names.
std::vector<AttemptFile> Shards(const AttemptFile& whole, int count) {
    std::vector<AttemptFile> shards;
    for (int k = 1; k <= count; ++k) {
        AttemptFile s = whole;
        s.ShardIndex = k;
        s.ShardCount = count;
        s.Attempts.clear();
        for (const PlannedAttempt& p : PlanAttempts(whole.First, whole.Last, whole.Runs, k, count))
            for (const BalanceAttempt& a : whole.Attempts)
                if (a.Level == p.Level && a.Seed == p.Seed)
                    s.Attempts.push_back(a);
        shards.push_back(s);
    }
    return shards;
}

TEST(BalanceMergeTest, ShardsInAnyOrderMergeIntoTheWholeRun) {
    const AttemptFile whole = ThreeLevels();
    std::vector<AttemptFile> shards = Shards(whole, 4);
    // The files now come in the order 4, 2, 3, 1. The merged JSON must still equal the whole
    // run's, so the order of the files may not show in the order of the attempts.
    std::swap(shards[0], shards[3]);
    AttemptFile merged;
    std::string error;
    ASSERT_TRUE(MergeShards(shards, merged, error)) << error;
    EXPECT_EQ(ToJson(merged), ToJson(whole));
}

TEST(BalanceMergeTest, ShardsThatMakeNoWholeRunAreRefused) {
    const AttemptFile whole = ThreeLevels();
    // Each Spoil breaks a good set of three shards in one way. Copying shard 2 over shard 3 both
    // repeats one and loses one, and the repeat is the fault expected in the message.
    const struct {
        const char* Case;
        std::function<void(std::vector<AttemptFile>&)> Spoil;
        const char* Says;
    } cases[] = {
        {"one missing", [](auto& s) { s.pop_back(); }, "shard 3/3 is missing"},
        {"one twice", [](auto& s) { s[2] = s[1]; }, "shard 2/3 is given twice"},
        {"another bot", [](auto& s) { s[1].Bot = "perfect"; }, "is of another run"},
        {"another meta", [](auto& s) { s[2].Meta.Levels[1].Target = 1.0; }, "another meta file"},
        {"a pair twice", [](auto& s) { s[0].Attempts.push_back(s[1].Attempts[0]); },
         "is in more than one file"},
    };
    for (const auto& c : cases) {
        // The shards are cut anew for each case, so one case's damage does not reach the next.
        std::vector<AttemptFile> shards = Shards(whole, 3);
        c.Spoil(shards);
        AttemptFile merged;
        std::string error;
        EXPECT_FALSE(MergeShards(shards, merged, error)) << c.Case;
        EXPECT_NE(error.find(c.Says), std::string::npos) << c.Case << ": " << error;
    }
}

TEST(BalanceProgressTest, LineTellsDoneRateAndTimeLeft) {
    // Half done fills 15 of the 30 cells. 12 attempts in 4 seconds are 3.0 a second, and the 12
    // left take 4 more seconds.
    EXPECT_EQ(ProgressBar::Line(12, 24, 4.0),
              "[###############...............] 12/24 attempts  3.0/s  0:04 left");
    // With nothing done there is no rate to divide by, so the time left is shown as dashes.
    EXPECT_EQ(ProgressBar::Line(0, 24, 0.0),
              "[..............................] 0/24 attempts  0.0/s  -:-- left");
}

}  // namespace

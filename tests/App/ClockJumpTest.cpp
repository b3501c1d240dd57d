// The device's clock set back by a day or forwards by a year, on the real program: the built gulpa
// plays headless in a child process with its simulated wall clock moved through the settings,
// once in the middle of a run and once between runs. Every run must end cleanly and report every
// attempt, interstitials keep their pace (never two within the delay, and still shown after the
// clock went back), and the install date stored by the first run stays as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "App/GulpaChild.h"
#include "Engine/Prefs/Preferences.h"
#include "Game/GameTestSupport.h"
#include "Kit/Database/DatabaseManager.h"

namespace {

namespace fs = std::filesystem;
using ZarnKit::Database::DatabaseManager;

constexpr long long kDay = 24 * 3600;
constexpr long long kYear = 365 * kDay;
// The interstitial delay of a first launch without a server (the stored copy's 30 s).
constexpr double kInterstitialDelay = 30.0;

class ClockJumpTest : public ::testing::Test {
protected:
    ClockJumpTest() { GameTest::ResetGameDataState(); }
    ~ClockJumpTest() override { GameTest::ResetGameDataState(); }

    // Plays attempts with these clock settings laid over the built-in ones.
    AppTest::ChildRun Play(int attempts, const nlohmann::json& clock) {
        const fs::path settings = folder.Path() / "clock.json";
        std::ofstream(settings) << clock.dump();
        return AppTest::RunGulpa(
            {"--headless", "--data-dir", (folder.Path() / "data").string(), "--autoplay",
             std::to_string(attempts), "--json", "--seed", "5", "--settings", settings.string()},
            folder.Path() / "stderr.txt", std::chrono::seconds(120));
    }

    // Real seconds (from the run's start) of the interstitials shown, from the event log of the
    // data folder, skipping the lines earlier runs wrote.
    std::vector<double> InterstitialTimes(std::size_t skipLines = 0) const {
        std::ifstream in(folder.Path() / "data" / "logs" / "product-analytics.jsonl");
        std::vector<double> times;
        std::string line;
        for (std::size_t n = 0; std::getline(in, line); ++n) {
            if (n < skipLines)
                continue;
            const auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.value("name", "").starts_with("ads_interstitial_shown:"))
                times.push_back(j.value("time", -1.0));
        }
        return times;
    }
    std::size_t EventLogLines() const {
        std::ifstream in(folder.Path() / "data" / "logs" / "product-analytics.jsonl");
        std::size_t n = 0;
        for (std::string line; std::getline(in, line);)
            ++n;
        return n;
    }

    GameTest::TempFolder folder;
};

void ExpectPaced(const std::vector<double>& times) {
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], kInterstitialDelay - 0.05)
            << "interstitials " << i - 1 << " and " << i << " at " << times[i - 1] << " s and "
            << times[i] << " s";
}

TEST_F(ClockJumpTest, DuringARunTheClockSetBackOrForwardsKeepsTheInterstitialsPaced) {
    struct Case {
        const char* Name;
        long long Jump;
    };
    // 100 s in: after the second fight's interstitial, before the third fight. (That the wait
    // restarts at once after the clock went back is AdsManagerTest's; here a rewarded
    // advertisement's close restarts it too.)
    for (const Case& c : {Case{"back a day", -kDay}, Case{"forwards a year", kYear}}) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(folder.Path() / "data");
        const auto run = Play(5, {{"Engine.Clock.WallJumpAfterSeconds", 100.0},
                                  {"Engine.Clock.WallJumpSeconds", static_cast<double>(c.Jump)}});
        ASSERT_TRUE(run.ExitedCleanly()) << run.Stderr;
        EXPECT_EQ(run.Lines.size(), 5u) << run.Stderr;
        const std::vector<double> shown = InterstitialTimes();
        ExpectPaced(shown);
        EXPECT_LE(shown.size(), 5u) << "one fight intro, one interstitial at most";
        ASSERT_FALSE(shown.empty());
        EXPECT_GT(shown.back(), 100.0 + kInterstitialDelay) << "interstitials go on after the jump";
    }
}

TEST_F(ClockJumpTest, BetweenRunsTheClockSetBackOrForwardsKeepsProgressAndTheInstallDate) {
    const char* starts[] = {"2026-01-01T00:00:00Z", "2025-12-31T00:00:00Z", "2027-01-01T00:00:00Z"};
    int level = 0;
    for (const char* start : starts) {
        SCOPED_TRACE(start);
        const std::size_t before = EventLogLines();
        const auto run = Play(2, {{"Engine.Clock.WallStart", start}});
        ASSERT_TRUE(run.ExitedCleanly()) << run.Stderr;
        ASSERT_EQ(run.Lines.size(), 2u) << run.Stderr;
        EXPECT_EQ(run.Lines.front().value("level", -1), level) << "progress goes on";
        level = run.Lines.back().value("level", -1) + (run.Lines.back().value("advanced", false));
        ExpectPaced(InterstitialTimes(before));
    }
    ASSERT_TRUE(Engine::Preferences::OpenPersistent(folder.Path() / "data"));
    EXPECT_EQ(DatabaseManager::GetInt("install_day", -1), 1) << "the first run's day";
    EXPECT_EQ(DatabaseManager::GetInt("install_year", -1), 2026);
    Engine::Preferences::Reset();
}

// A start the clock cannot take is named once and the default start serves.
TEST_F(ClockJumpTest, AWallStartThatIsNoTimeIsWarnedAboutOnce) {
    const auto run = Play(1, {{"Engine.Clock.WallStart", "2026-02-30T00:00:00Z"}});
    ASSERT_TRUE(run.ExitedCleanly()) << run.Stderr;
    EXPECT_EQ(run.Lines.size(), 1u);
    const std::string warning = "setting Engine.Clock.WallStart: \"2026-02-30T00:00:00Z\"";
    const auto first = run.Stderr.find(warning);
    EXPECT_NE(first, std::string::npos) << run.Stderr;
    EXPECT_EQ(run.Stderr.find(warning, first + 1), std::string::npos) << run.Stderr;
}

}  // namespace

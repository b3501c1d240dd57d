// Saves against faults, on the real program: the built gulpa plays headless in a child process and
// is killed with SIGKILL at seeded random moments; after each kill the data folder's database must
// be sound and must hold every progress the child had reported on standard output. A garbage or
// truncated database at start-up is moved aside with one message and play goes on.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include "App/GulpaChild.h"
#include "App/SavedProgress.h"
#include "Engine/Prefs/Preferences.h"
#include "Game/Data/Profile.h"
#include "Game/GameTestSupport.h"
#include "Kit/Currency/CurrencyManager.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Gulpa::Currency;
using ZarnKit::Currency::CurrencyManager;

// The gulpa program, headless with the bot, its standard output on a pipe.
class Child : public AppTest::GulpaChild {
public:
    Child(const fs::path& dataDir, int attempts, unsigned seed)
        : GulpaChild({"--headless", "--data-dir", dataDir.string(), "--autoplay",
                      std::to_string(attempts), "--json", "--seed", std::to_string(seed)},
                     dataDir / "child-stderr.txt") {}
};

using AppTest::IntegrityCheck;
using AppTest::ReadSaved;
using AppTest::Saved;

int MovedAsideFiles(const fs::path& dataDir) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dataDir))
        if (entry.path().filename().string().starts_with("preferences.db.corrupt-"))
            ++n;
    return n;
}

// What the attempt under way when the kill came may have changed since the last reported one:
// a booster bought before its first touch (the meta table's prices: coins up to 240, or 3 or 4
// gems), then 2 gems for a win, then the claimed coins. Nothing else takes coins or gems away.
constexpr double kDearestCoinPurchase = 240;
const double kGemPurchases[] = {0, 3, 4};
constexpr double kGemsPerWin = 2;

bool GemsPossibleAfter(double reported, double stored) {
    for (const double bought : kGemPurchases)
        for (const double won : {0.0, kGemsPerWin})
            if (stored == reported - bought + won)
                return true;
    return false;
}

class SaveSurvivesKillTest : public ::testing::Test {
protected:
    SaveSurvivesKillTest() { GameTest::ResetGameDataState(); }
    ~SaveSurvivesKillTest() override {
        CurrencyManager::Reset();
        GameTest::ResetGameDataState();
    }
    GameTest::TempFolder dataDir;
};

TEST_F(SaveSurvivesKillTest, EveryReportedProgressOutlivesAKill) {
    constexpr int kKills = 50;
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<int> delayMs(50, 800);
    std::uniform_int_distribution<int> afterLineMs(0, 40);
    Saved before = ReadSaved(dataDir.Path());
    int reportedLines = 0;
    int advances = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        Child child(dataDir.Path(), 1000, static_cast<unsigned>(kill + 1));
        ASSERT_TRUE(child.Started());
        const auto start = Clock::now();
        // Even kills at a random moment, odd ones right after the first reported attempt (when
        // the next one is starting and writing), each within a bounded wait.
        if (kill % 2 == 0) {
            child.ReadUntil(1000, start + std::chrono::milliseconds(delayMs(random)));
        } else {
            child.ReadUntil(1, start + std::chrono::milliseconds(2500));
            child.ReadUntil(1000, Clock::now() + std::chrono::milliseconds(afterLineMs(random)));
        }
        child.Kill();

        const fs::path db = dataDir.Path() / "preferences.db";
        ASSERT_TRUE(fs::exists(db));
        EXPECT_EQ(IntegrityCheck(db), "ok");
        const Saved after = ReadSaved(dataDir.Path());
        EXPECT_EQ(MovedAsideFiles(dataDir.Path()), 0) << "the store found its file unusable";

        // The level never goes back, every advance the child reported is stored, and the
        // balances are the last reported ones, changed at most by the attempt under way.
        int level = before.Level;
        double coins = before.Coins;
        double gems = before.Gems;
        for (const nlohmann::json& line : child.Lines) {
            ASSERT_TRUE(line.is_object());
            SCOPED_TRACE(line.dump());
            EXPECT_EQ(line.at("level").get<int>(), level)
                << "the attempt starts where the last ended";
            if (line.at("advanced").get<bool>()) {
                level = line.at("level").get<int>() + 1;
                ++advances;
            }
            coins = line.at("balance").at("coins").get<double>();
            gems = line.at("balance").at("gems").get<double>();
            ++reportedLines;
        }
        EXPECT_GE(after.Level, level);
        EXPECT_LE(after.Level, level + 1);
        EXPECT_GE(after.Coins, coins - kDearestCoinPurchase);
        EXPECT_TRUE(GemsPossibleAfter(gems, after.Gems))
            << "stored " << after.Gems << " gems, last reported " << gems;
        before = after;
        if (HasFatalFailure())
            return;
        // Later levels take seconds of wall time per attempt: back to the first level now and
        // then, so that the kills keep landing around reported attempts.
        if (before.Level >= 3) {
            ASSERT_TRUE(Engine::Preferences::OpenPersistent(dataDir.Path()));
            Gulpa::Profile::SetLevel(0);
            Engine::Preferences::Reset();
            before.Level = 0;
        }
    }
    // The kills must have hit during play, not only during start-up.
    EXPECT_GE(reportedLines, kKills / 4);
    EXPECT_GT(advances, 0);
    RecordProperty("reported_lines", reportedLines);
    RecordProperty("final_level", before.Level);
}

struct BadDatabase {
    const char* Name;
    std::function<void(const fs::path& file)> Make;
};

void PrintTo(const BadDatabase& c, std::ostream* os) {
    *os << c.Name;
}

const BadDatabase BadDatabases[] = {
    {"Garbage",
     [](const fs::path& file) {
         std::ofstream out(file, std::ios::binary);
         for (int i = 0; i < 300; ++i)
             out << "no database here. ";
     }},
    {"Truncated",
     [](const fs::path& file) {
         // A real store with progress in it, cut to half its size.
         ASSERT_TRUE(Engine::Preferences::OpenPersistent(file.parent_path()));
         Gulpa::Profile::SetLevel(4);
         for (int i = 0; i < 200; ++i)
             Engine::Preferences::SetString("filler" + std::to_string(i), std::string(100, 'x'));
         Engine::Preferences::Reset();
         fs::resize_file(file, fs::file_size(file) / 2);
     }},
};

class BadDatabaseAtStartTest : public SaveSurvivesKillTest,
                               public ::testing::WithParamInterface<BadDatabase> {};

TEST_P(BadDatabaseAtStartTest, IsMovedAsideAndPlayKeepsItsProgress) {
    const fs::path db = dataDir.Path() / "preferences.db";
    GetParam().Make(db);
    ASSERT_TRUE(fs::exists(db));

    Child child(dataDir.Path(), 1, 1);
    ASSERT_TRUE(child.Started());
    const int status = child.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // One clear message about the database, naming where it went.
    std::vector<std::string> messages;
    std::istringstream err(child.Stderr());
    for (std::string line; std::getline(err, line);)
        if (line.find("preferences.db") != std::string::npos)
            messages.push_back(line);
    ASSERT_EQ(messages.size(), 1u) << child.Stderr();
    EXPECT_NE(messages[0].find("moved it to"), std::string::npos) << messages[0];
    EXPECT_EQ(MovedAsideFiles(dataDir.Path()), 1);

    // The attempt was played from a fresh start and its progress is kept.
    ASSERT_EQ(child.Lines.size(), 1u);
    const nlohmann::json& line = child.Lines[0];
    ASSERT_TRUE(line.is_object());
    EXPECT_EQ(line.at("level").get<int>(), 0) << line.dump();
    ASSERT_TRUE(line.at("advanced").get<bool>()) << line.dump();
    EXPECT_EQ(IntegrityCheck(db), "ok");
    const Saved saved = ReadSaved(dataDir.Path());
    EXPECT_EQ(saved.Level, 1);
    EXPECT_EQ(saved.Coins, line.at("balance").at("coins").get<double>());
    EXPECT_EQ(saved.Gems, line.at("balance").at("gems").get<double>());
}

INSTANTIATE_TEST_SUITE_P(BadFiles, BadDatabaseAtStartTest, ::testing::ValuesIn(BadDatabases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

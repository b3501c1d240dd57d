// Play goes on while the outside services misbehave, on the real program: the built gulpa plays a
// few dozen attempts headless in a child process while the remote-configuration server (a
// loopback server in this process) is slow, refuses connections, throttles or sends garbage, and
// while every advertisement fails to load or never closes. Each run must exit cleanly, report
// every attempt, advance on every win, and show in its log and its store that the fallback of
// the misbehaviour was taken.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "App/GulpaChild.h"
#include "Engine/Prefs/Preferences.h"
#include "Game/Data/GlobalPrefs.h"
#include "Game/Data/Profile.h"
#include "Game/GameTestSupport.h"
#include "Platform/LoopbackServer.h"

namespace {

namespace fs = std::filesystem;
using PlatformTest::LoopbackServer;

constexpr int kAttempts = 30;
// The looping levels from here on take a fraction of a wall second each, so a run of kAttempts
// stays within a few seconds.
constexpr int kFirstLevel = 12;
constexpr auto kDeadline = std::chrono::seconds(100);

// What a good server hands out; a later launch that cannot fetch plays with this stored copy.
const nlohmann::json kServedConfig = {
    {"ab_test_group", "served-group"}, {"ad_delay", 45}, {"ad_start_level", 2}};

// The remote values as the game keeps them in its store ("" when absent).
struct StoredCopy {
    std::string Group;
    std::string AdDelay;
    std::string AdStartLevel;
    bool Written = false;
};

// A port on the loopback interface that nothing listens on.
int ClosedPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
}

int Count(const std::string& text, const std::string& needle) {
    int n = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

// The value printed after a label of the remote-config summary ("GroupName:   x"), if logged.
std::optional<std::string> SummaryValue(const std::string& log, const std::string& label) {
    std::istringstream lines(log);
    std::optional<std::string> last;
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(label)) {
            const auto from = line.find_first_not_of(' ', label.size());
            last = from == std::string::npos ? "" : line.substr(from);
        }
    return last;
}

// Events of one analytics log of the data folder, by name.
std::map<std::string, int> AnalyticsEvents(const fs::path& dataDir, const char* file) {
    std::map<std::string, int> counts;
    std::ifstream in(dataDir / "logs" / file);
    for (std::string line; std::getline(in, line);) {
        const auto event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_object() && event.contains("name"))
            ++counts[event["name"].get<std::string>()];
    }
    return counts;
}

class MisbehavingServicesTest : public ::testing::Test {
protected:
    MisbehavingServicesTest() {
        GameTest::ResetGameDataState();
        SeedStore(kFirstLevel, 0);
    }
    ~MisbehavingServicesTest() override { GameTest::ResetGameDataState(); }

    // The store a launch finds: the level reached and how many launches had an app-open chance.
    void SeedStore(int level, int appOpenCount) {
        ASSERT_TRUE(Engine::Preferences::OpenPersistent(dataDir.Path()));
        Gulpa::Profile::SetLevel(level);
        Gulpa::GlobalPrefs::SetAppOpenCount(appOpenCount);
        Engine::Preferences::Reset();
    }
    StoredCopy ReadStoredCopy() {
        StoredCopy copy;
        EXPECT_TRUE(Engine::Preferences::OpenPersistent(dataDir.Path()));
        copy.Group = Engine::Preferences::GetString("GroupNameKey", "");
        copy.AdDelay = Engine::Preferences::GetString("interstitialAdDelay", "");
        copy.AdStartLevel = Engine::Preferences::GetString("AdStartLevel", "");
        copy.Written = Engine::Preferences::HasKey("AssignLocalDefault");
        Engine::Preferences::Reset();
        return copy;
    }
    fs::path WriteSettings(const nlohmann::json& settings) {
        return dataDir.Write("test-settings.json", settings.dump());
    }

    // One launch of the program; url empty: no server set.
    AppTest::ChildRun Play(int attempts, const std::string& url,
                           const std::optional<fs::path>& settings = std::nullopt) {
        std::vector<std::string> args = {
            "--headless", "--autoplay", std::to_string(attempts), "--json",      "--seed",
            "7",          "--data-dir", dataDir.Path().string(),  "--log-level", "log"};
        if (!url.empty())
            args.insert(args.end(), {"--remote-config", url});
        if (settings)
            args.insert(args.end(), {"--settings", settings->string()});
        AppTest::ChildRun run = AppTest::RunGulpa(args, dataDir.Path() / "stderr.txt", kDeadline);
        RecordProperty("wall_ms", static_cast<int>(run.WallSeconds * 1000));
        return run;
    }
    // A first launch against a good server, which stores its values.
    void PrimeWithGoodFetch(LoopbackServer& server) {
        server.ServeJson(kServedConfig);
        const AppTest::ChildRun run = Play(1, server.Url());
        ASSERT_TRUE(run.ExitedCleanly()) << run.Stderr;
        const StoredCopy copy = ReadStoredCopy();
        ASSERT_EQ(copy.Group, "served-group");
        ASSERT_EQ(copy.AdDelay, "45");
    }

    // The run ended by itself, reported every attempt and advanced on every win, with the bot
    // winning most of them (a stalled game loses every attempt at its time limit).
    static void ExpectPlayWentOn(const AppTest::ChildRun& run, int attempts) {
        ASSERT_TRUE(run.Started);
        EXPECT_FALSE(run.TimedOut) << "still running after the deadline:\n" << run.Stderr;
        EXPECT_TRUE(run.ExitedCleanly()) << "status " << run.Status << "\n" << run.Stderr;
        ASSERT_EQ(static_cast<int>(run.Lines.size()), attempts) << run.Stderr;
        int level = run.Lines.front().value("level", -1);
        int wins = 0;
        for (const nlohmann::json& line : run.Lines) {
            ASSERT_TRUE(line.is_object());
            SCOPED_TRACE(line.dump());
            EXPECT_EQ(line.at("level").get<int>(), level);
            const bool won = line.at("outcome").get<std::string>() == "won";
            EXPECT_EQ(line.at("advanced").get<bool>(), won);
            wins += won;
            level = line.at("level").get<int>() + (line.at("advanced").get<bool>() ? 1 : 0);
        }
        EXPECT_GE(wins, attempts * 3 / 4);
    }

    GameTest::TempFolder dataDir;
};

// ---- the remote-configuration server ---------------------------------------------------------

TEST_F(MisbehavingServicesTest, SlowServerEndsTheLoadingByItsTimeOutAndTheStoredCopyIsPlayed) {
    LoopbackServer server;
    PrimeWithGoodFetch(server);
    server.Serve({200, kServedConfig.dump(), {}, true});  // answers only when the test ends
    const int before = server.Requests();

    const AppTest::ChildRun run = Play(kAttempts, server.Url());
    ExpectPlayWentOn(run, kAttempts);
    EXPECT_EQ(server.Requests() - before, 1);
    EXPECT_EQ(Count(run.Stderr, "[warning] Remote config: the fetch failed: "), 1) << run.Stderr;
    EXPECT_NE(run.Stderr.find("timed out"), std::string::npos) << run.Stderr;
    EXPECT_EQ(Count(run.Stderr, "[log] Fetch failed for unknown reason"), 1);
    EXPECT_EQ(SummaryValue(run.Stderr, "GroupName:"), "served-group");
    EXPECT_EQ(SummaryValue(run.Stderr, "InterDelay:"), "45");
    // The request is held to real time: the 5-second time-out passed on the wall clock.
    EXPECT_GE(run.WallSeconds, 5.0);
    EXPECT_EQ(ReadStoredCopy().Group, "served-group");
}

TEST_F(MisbehavingServicesTest, RefusedConnectionFallsBackToTheStoredCopy) {
    {
        LoopbackServer server;
        PrimeWithGoodFetch(server);
    }
    const AppTest::ChildRun run =
        Play(kAttempts, "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/config");
    ExpectPlayWentOn(run, kAttempts);
    EXPECT_EQ(Count(run.Stderr, "[warning] Remote config: the fetch failed: "), 1) << run.Stderr;
    EXPECT_NE(run.Stderr.find("onnect"), std::string::npos) << run.Stderr;
    EXPECT_EQ(SummaryValue(run.Stderr, "GroupName:"), "served-group");
    EXPECT_EQ(SummaryValue(run.Stderr, "InterDelay:"), "45");
}

TEST_F(MisbehavingServicesTest, ThrottlingServerIsAskedOnceAndTheStoredCopyIsPlayed) {
    LoopbackServer server;
    PrimeWithGoodFetch(server);
    server.Serve({429, "slow down", {{"Retry-After", "120"}}, false});
    const int before = server.Requests();

    const AppTest::ChildRun run = Play(kAttempts, server.Url());
    ExpectPlayWentOn(run, kAttempts);
    EXPECT_EQ(server.Requests() - before, 1) << "a throttled launch must not ask again";
    EXPECT_EQ(Count(run.Stderr, "[log] Fetch throttled until "), 1) << run.Stderr;
    EXPECT_EQ(Count(run.Stderr, "the fetch failed"), 0);
    EXPECT_EQ(SummaryValue(run.Stderr, "GroupName:"), "served-group");
    EXPECT_EQ(SummaryValue(run.Stderr, "InterDelay:"), "45");
}

struct GarbageCase {
    const char* Name;
    const char* Body;
    bool Primed;                   // a good fetch stored its values first
    const char* Warning;           // logged once
    StoredCopy After;              // what the store holds after the run
    const char* PlayedInterDelay;  // as the run's remote-config summary shows it
};

void PrintTo(const GarbageCase& c, std::ostream* os) {
    *os << c.Name;
}

const GarbageCase GarbageCases[] = {
    // A body that cannot be read is a failed fetch: the stored copy stays and is played.
    {"NotJson",
     "<html>502 Bad Gateway</html>",
     true,
     "[warning] Remote config: the response is not valid JSON; ignored",
     {"served-group", "45", "2", true},
     "45"},
    // Without a copy the run plays with the built-in values of an absent copy and writes none.
    {"NotAnObject",
     "[1, 2, 3]",
     false,
     "[warning] Remote config: the response is an array, not a JSON object; ignored",
     {"", "", "", false},
     "0"},
    // Values of the wrong kind keep their defaults; the rest of the document is taken.
    {"WrongTypes",
     R"({"ab_test_group": 7, "ad_delay": "soon", "ad_start_level": 3})",
     false,
     "[warning] Remote config: 'ad_delay' is a string, not a 64-bit integer; it keeps its default",
     {"default", "30", "3", true},
     "30"},
};

class GarbageConfigTest : public MisbehavingServicesTest,
                          public ::testing::WithParamInterface<GarbageCase> {};

TEST_P(GarbageConfigTest, GarbageIsRefusedWithAWarningAndItsFallbackIsPlayed) {
    const GarbageCase& c = GetParam();
    LoopbackServer server;
    if (c.Primed)
        PrimeWithGoodFetch(server);
    server.Serve({200, c.Body, {}, false});

    const AppTest::ChildRun run = Play(kAttempts, server.Url());
    ExpectPlayWentOn(run, kAttempts);
    EXPECT_EQ(Count(run.Stderr, c.Warning), 1) << run.Stderr;
    EXPECT_EQ(SummaryValue(run.Stderr, "InterDelay:"), c.PlayedInterDelay);
    const StoredCopy copy = ReadStoredCopy();
    EXPECT_EQ(copy.Group, c.After.Group);
    EXPECT_EQ(copy.AdDelay, c.After.AdDelay);
    EXPECT_EQ(copy.AdStartLevel, c.After.AdStartLevel);
    EXPECT_EQ(copy.Written, c.After.Written);
}

INSTANTIATE_TEST_SUITE_P(Bodies, GarbageConfigTest, ::testing::ValuesIn(GarbageCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- advertisements -----------------------------------------------------------------------------

TEST_F(MisbehavingServicesTest, EveryAdLoadFailingLeavesPlayWithoutAdvertisements) {
    const auto settings =
        WriteSettings({{"Platform.Mediation.Failure", 1.0}, {"Platform.AdNetwork.Failure", 1.0}});
    const AppTest::ChildRun run = Play(kAttempts, "", settings);
    ExpectPlayWentOn(run, kAttempts);
    // The ad network retries for ever and says so each time; nothing is ever shown, so every
    // reward panel ends with the plain claim.
    EXPECT_GE(Count(run.Stderr, "[error] Rewarded ad failed to load an ad with error : "), 1)
        << run.Stderr;
    auto events = AnalyticsEvents(dataDir.Path(), "custom-analytics.jsonl");
    EXPECT_EQ(events["ads_interstitial_shown"], 0);
    EXPECT_EQ(events["ads_rewarded_shown"], 0);
    EXPECT_GT(events["ads_rewarded_tried"] + events["ads_interstitial_tried"], 0);
}

TEST_F(MisbehavingServicesTest, InterstitialThatNeverClosesIsEndedByItsGuard) {
    const auto settings = WriteSettings({{"Platform.Ads.AutoClose", false}});
    const AppTest::ChildRun run = Play(kAttempts, "", settings);
    ExpectPlayWentOn(run, kAttempts);
    // The first interstitial stays on the screen for good: its guard runs the fight's intro
    // once, and the manager refuses interstitials from then on.
    EXPECT_EQ(Count(run.Stderr, "[warning] Interstitial: no close reported within 60 s"), 1)
        << run.Stderr;
    auto events = AnalyticsEvents(dataDir.Path(), "custom-analytics.jsonl");
    EXPECT_EQ(events["ads_interstitial_shown"], 1);
}

TEST_F(MisbehavingServicesTest, AppOpenAdThatNeverClosesNoLongerFreezesTheGame) {
    SeedStore(kFirstLevel, 1);  // a later launch: the app-open advertisement comes at start
    const auto settings = WriteSettings(
        {{"Platform.Ads.AutoClose", false}, {"Platform.AdNetwork.Fill.AppOpen", 1.0}});
    const AppTest::ChildRun run = Play(kAttempts, "", settings);
    ExpectPlayWentOn(run, kAttempts);
    EXPECT_EQ(Count(run.Stderr, "[log] >>> [AppOpen]: App open ad full screen content opened."), 1);
    EXPECT_EQ(Count(run.Stderr, "[warning] App open ad: no close reported within 60 s"), 1)
        << run.Stderr;
}

TEST_F(MisbehavingServicesTest, EverythingMisbehavingAtOnce) {
    SeedStore(kFirstLevel, 1);
    LoopbackServer server;
    server.Serve({200, "{}", {}, true});
    const auto settings = WriteSettings({{"Platform.Mediation.Failure", 1.0},
                                         {"Platform.AdNetwork.Failure", 0.5},
                                         {"Platform.Ads.AutoClose", false}});
    const AppTest::ChildRun run = Play(kAttempts, server.Url(), settings);
    ExpectPlayWentOn(run, kAttempts);
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(Count(run.Stderr, "[warning] Remote config: the fetch failed: "), 1) << run.Stderr;
    EXPECT_EQ(Count(run.Stderr, "[log] Fetch failed for unknown reason"), 1);
}

}  // namespace

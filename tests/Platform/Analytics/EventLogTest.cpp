#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Ads/AdSettings.h"
#include "Platform/Ads/MediationSdk.h"
#include "Platform/Analytics/CustomAnalytics.h"
#include "Platform/Analytics/ProductAnalytics.h"
#include "Platform/Analytics/ServiceAnalytics.h"
#include "Platform/Attribution/Attribution.h"
#include "Platform/Haptics/Haptics.h"
#include "Platform/PlatformFixture.h"

using namespace Platform;
using nlohmann::json;

namespace {

class EventLogTest : public PlatformTest::StandInTest {
protected:
    // A file that is missing or cannot be opened gives an empty vector, not an error, so callers
    // assert the size before they index into the result.
    std::vector<std::string> Lines(const std::filesystem::path& file) const {
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The warnings, each as the words that tell saving fails or works again.
    std::vector<std::string> Problems() const {
        // A warning that matches neither phrase is kept whole, so an unexpected one breaks the
        // comparison in the test and shows its text there.
        std::vector<std::string> told;
        for (const std::string& line : Logged(Engine::LogLevel::Warning))
            told.push_back(line.find("could not save") != std::string::npos ? "could not save"
                           : line.find("works again") != std::string::npos  ? "works again"
                                                                            : line);
        return told;
    }
    // Joins the files in whatever order the directory iterator gives them, so the result suits
    // searching for a text but not checking order. The iterator throws if the logs folder does not
    // exist.
    std::string LogsFolderText() const {
        std::string all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(DataDir / "logs")) {
            std::ifstream in(entry.path());
            all += std::string(std::istreambuf_iterator<char>(in), {});
        }
        return all;
    }
};

TEST_F(EventLogTest, EachStandInWritesItsCallsAsTypedJsonLines) {
    // Moves the simulated clock to one second, which is where the "time":1.0 in the expected lines
    // comes from.
    world.RunFor(1.0);
    ProductAnalytics product;
    CustomAnalytics custom;
    ServiceAnalytics service;
    Attribution attribution;
    product.Initialize();
    // The final false is not an event field: it comes out in the separate "options" list as
    // merge_fields, as the exact text of p[1] shows.
    product.DesignEvent("level_completed", {{"level", 3}, {"revive_used", 1}}, false);
    product.AdEvent(AdAction::Show, AdType::Interstitial, "ads-sdk", "monster_fight");
    custom.CustomEvent("user_props", {{"install_year", "2026"}, {"config", "local_default"}});
    // The explicit 64-bit type makes this attribute an integer, and c[1] must then carry the type
    // "int", while the text attribute below must carry "string".
    custom.SetUserAttribute("level", std::int64_t{1});
    custom.SetUserAttribute("config", "local_default");
    // The division is done in float and widened afterwards, so the value is 0.0024999999441206455
    // and not 0.0025. The check on s[0] looks for exactly those digits.
    service.LogEvent("ad_impression", {{"ad_platform", std::string("Network")},
                                       {"value", static_cast<double>(2500.f / 1000000.f)}});
    service.SetUncaughtErrorsFatal(true);
    // The two absent optionals must leave no trace in the line: this call gives two fields, while
    // the next one, with network and unit filled in, has "unit" as its fourth.
    attribution.TrackAdRevenue({"network_sdk", 0.0025, "USD", std::nullopt, std::nullopt});
    attribution.TrackAdRevenue({"mediation_sdk", 0.01, "USD", "Net", "unit"});
    // The four objects are still alive at this point, so their lines are pushed out by hand before
    // the files are read.
    for (EventLog* log : {&product.Log(), &custom.Log(), &service.Log(), &attribution.Log()})
        log->Flush();

    const auto p = Lines(DataDir / "logs" / "product-analytics.jsonl");
    ASSERT_EQ(p.size(), 3u);
    // Compared as text, not as parsed JSON, to pin the key order, the "1.0" form of the time and
    // the absence of "options" when a call has none.
    EXPECT_EQ(p[0], R"({"seq":1,"time":1.0,"call":"initialize","name":"","fields":[]})");
    EXPECT_EQ(p[1], R"({"seq":2,"time":1.0,"call":"design","name":"level_completed","fields":)"
                    R"([{"name":"level","type":"int","value":3},)"
                    R"({"name":"revive_used","type":"int","value":1}],)"
                    R"("options":[{"name":"merge_fields","type":"bool","value":false}]})");
    EXPECT_EQ(json::parse(p[2])["fields"],
              json::parse(R"([{"name":"ad_type","type":"string","value":"interstitial"},)"
                          R"({"name":"ad_sdk","type":"string","value":"ads-sdk"},)"
                          R"({"name":"placement","type":"string","value":"monster_fight"}])"));

    const auto c = Lines(DataDir / "logs" / "custom-analytics.jsonl");
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(json::parse(c[0])["fields"][1]["value"], "local_default");
    EXPECT_EQ(json::parse(c[1])["fields"][0]["type"], "int");
    EXPECT_EQ(json::parse(c[2])["fields"][0]["type"], "string");

    const auto s = Lines(DataDir / "logs" / "service-analytics.jsonl");
    ASSERT_EQ(s.size(), 2u);
    // Searched in the raw line because the written digits matter: all of them are needed to get
    // the same double back.
    EXPECT_NE(s[0].find(R"({"name":"value","type":"double","value":0.0024999999441206455})"),
              std::string::npos);
    EXPECT_EQ(json::parse(s[1])["call"], "crash_reporting");

    const auto a = Lines(DataDir / "logs" / "attribution.jsonl");
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(json::parse(a[0])["fields"].size(), 2u);
    EXPECT_EQ(json::parse(a[1])["fields"][3]["name"], "unit");

    // The recorder sees the same calls.
    product.Log().SetRecording(true);
    // Recording was switched on after three calls, so the recorder holds this one alone, yet its
    // number is 4: numbering counts every call of the log, recorded or not.
    product.DesignEvent("session_start");
    const auto recorded = product.Log().Recorded();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].Call, "design");
    EXPECT_EQ(recorded[0].Name, "session_start");
    EXPECT_EQ(recorded[0].Sequence, 4u);
}

TEST_F(EventLogTest, NothingAppendedBeforeTheEndIsLost) {
    {
        // There is no Flush here on purpose: the destructor alone has to write out whatever is
        // still queued. Numbers start at 1 and names at 0, so the last line is e4999 with seq
        // 5000.
        CustomAnalytics custom;
        for (int i = 0; i < 5000; ++i)
            custom.CustomEvent("e" + std::to_string(i));
    }  // destroyed at once: a normal quit
    const auto lines = Lines(DataDir / "logs" / "custom-analytics.jsonl");
    ASSERT_EQ(lines.size(), 5000u);
    EXPECT_EQ(json::parse(lines.back())["name"], "e4999");
    EXPECT_EQ(json::parse(lines.back())["seq"], 5000);
}

TEST_F(EventLogTest, AnUnwritableLogCostsOneWarningAndTheGameGoesOn) {
    std::filesystem::create_directories(DataDir);
    // A plain file with the folder's name makes creating the folder, and so opening any log inside
    // it, fail. The temporary stream closes the file at the end of the statement.
    std::ofstream(DataDir / "logs") << "a file where the folder should be";
    ProductAnalytics product;
    product.Log().SetRecording(true);
    // Flushing after each event forces three separate failed attempts at writing, which together
    // may cost only one warning.
    for (int i = 0; i < 3; ++i) {
        product.DesignEvent("session_start");
        product.Log().Flush();
    }
    const auto warnings = Logged(Engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("could not save progress and event logs to " + DataDir.string()),
              std::string::npos)
        << warnings[0];
    // Which log it was is in the log file.
    const auto details = Logged(Engine::LogLevel::Log);
    EXPECT_EQ(std::count_if(details.begin(), details.end(),
                            [](const std::string& line) {
                                return line.find("product-analytics.jsonl cannot be written") !=
                                       std::string::npos;
                            }),
              1);
    // The recorder does not depend on the disk: all three events are there although none could be
    // saved.
    EXPECT_EQ(product.Log().Recorded().size(), 3u);
}

// While the file cannot be written, a burst of events never makes the caller wait (a full queue
// drops instead); the lines kept reach the file whole and in order once it can be written.
TEST_F(EventLogTest, AnUnwritableLogKeepsItsEventsUntilItCanBeWritten) {
    std::filesystem::create_directories(DataDir);
    std::ofstream(DataDir / "logs") << "a file where the folder should be";
    // Three times the queue's capacity, so that events must overflow while nothing can be written.
    constexpr int Events = 3 * static_cast<int>(EventLog::MaxQueued);
    {
        CustomAnalytics custom;
        for (int i = 0; i < Events; ++i)
            custom.CustomEvent("e" + std::to_string(i));
        // Has to return although the file still cannot be written, and must not throw away the
        // lines that are waiting. The obstacle is removed only after it.
        custom.Log().Flush();
        std::filesystem::remove(DataDir / "logs");
        std::filesystem::create_directories(DataDir / "logs");
        custom.CustomEvent("after");
    }
    const auto lines = Lines(DataDir / "logs" / "custom-analytics.jsonl");
    // Only a lower bound is fixed, because the number of events dropped depends on how the writer
    // and this loop interleave.
    ASSERT_GE(lines.size(), EventLog::MaxQueued);
    int last = 0;
    for (const std::string& line : lines) {
        const json event = json::parse(line);
        // Strictly rising numbers rule out duplicates and reordering but allow gaps, which is how
        // dropped events show.
        ASSERT_GT(event["seq"].get<int>(), last) << line;
        last = event["seq"].get<int>();
    }
    // The very first event is still there, so a full queue turns away newcomers and does not push
    // out its oldest lines.
    EXPECT_EQ(json::parse(lines.front())["seq"], 1);
    EXPECT_EQ(json::parse(lines.back())["name"], "after");
    // Dropped events use up numbers too: "after" is call number Events + 1 however few lines were
    // written.
    EXPECT_EQ(last, Events + 1);
    EXPECT_EQ(Problems(), (std::vector<std::string>{"could not save", "works again"}));
}

// A log file removed under the writer is made again at its path; a data folder that vanished is
// waited for, not made again.
TEST_F(EventLogTest, ARemovedLogIsMadeAgainButAVanishedDataFolderIsWaitedFor) {
    const auto file = DataDir / "logs" / "custom-analytics.jsonl";
    CustomAnalytics custom;
    custom.CustomEvent("first");
    custom.Log().Flush();
    // The line "first" goes with the file. The writer must notice that its path is gone, or
    // "second" would end up in a deleted file that nobody can read.
    std::filesystem::remove(file);
    custom.CustomEvent("second");
    custom.Log().Flush();
    ASSERT_EQ(Lines(file).size(), 1u);
    EXPECT_EQ(json::parse(Lines(file)[0])["name"], "second");

    std::filesystem::remove_all(DataDir);
    custom.CustomEvent("third");
    custom.Log().Flush();
    EXPECT_FALSE(std::filesystem::exists(DataDir));
    // Only the data folder is put back; the logs folder inside it is left for the event log to
    // make.
    std::filesystem::create_directories(DataDir);
    custom.CustomEvent("fourth");
    custom.Log().Flush();
    const auto lines = Lines(file);
    // "third" was held while the folder was away and is written ahead of "fourth". Numbering runs
    // on over both removals, so "fourth" has seq 4.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(json::parse(lines[0])["name"], "third");
    EXPECT_EQ(json::parse(lines[1])["seq"], 4);
    // One pair of messages for the whole test: the vanished folder accounts for it, and the
    // removed log file costs no warning.
    EXPECT_EQ(Problems(), (std::vector<std::string>{"could not save", "works again"}));
}

TEST_F(EventLogTest, SecretsReachNoLogAndNoEventFile) {
    const MediationSettings mediation = ReadMediationSettings();
    const AdNetworkSettings network = ReadAdNetworkSettings();
    const std::vector<std::string> secrets = {
        mediation.SdkKey,     mediation.InterstitialUnit, mediation.RewardedUnit,
        mediation.BannerUnit, network.BannerUnit,         network.InterstitialUnit,
        network.RewardedUnit, network.AppOpenUnit,        network.TestDeviceId};
    {
        ServiceAnalytics service;
        Attribution attribution;
        ProductAnalytics product;
        MediationSdk sdk;
        product.SubscribeToImpressions(sdk);
        // What revenue reporting sends: the unit that served, as the game was told it.
        service.LogEvent("ad_impression", {{"ad_unit_name", network.RewardedUnit}});
        attribution.TrackAdRevenue({"mediation_sdk", 0.01, "USD", "Net", mediation.RewardedUnit});
        // Here the secret is only a part of a longer name, so masking has to work inside a text
        // and not just on whole values.
        product.DesignEvent("unit:" + mediation.BannerUnit);
        sdk.SetSdkKey(mediation.SdkKey);
        sdk.Initialize();
        world.RunFor(1.0);
        // The scripted ad fills after 0.1 s, so the 0.2 s run that follows the load has it ready
        // to be shown.
        sdk.Simulation().ScriptLoads(AdKind::Interstitial, {LoadOutcome::Fill(0.1)});
        sdk.LoadInterstitial(mediation.InterstitialUnit);
        world.RunFor(0.2);
        sdk.ShowInterstitial(mediation.InterstitialUnit, "monster_fight");
        world.RunFor(6.0);
        sdk.LoadRewarded("bad unit");
        world.RunFor(0.1);
    }
    const std::string files = LogsFolderText();
    // These two checks keep the test from passing on nothing: empty files would hold no secrets
    // either.
    EXPECT_NE(files.find(R"("call":"impression")"), std::string::npos);
    EXPECT_NE(files.find("<redacted>"), std::string::npos);
    std::string logged;
    for (const std::string& line : AllLogged())
        logged += line + "\n";
    for (const std::string& secret : secrets) {
        // Searching for an empty text succeeds at position 0 of any text, so an unset secret is
        // reported here and not as a leak.
        ASSERT_FALSE(secret.empty());
        EXPECT_EQ(files.find(secret), std::string::npos) << "in an event file";
        EXPECT_EQ(logged.find(secret), std::string::npos) << "in the log";
    }
}

TEST_F(EventLogTest, HapticsRecordAndLogThePresetsPlayed) {
    Haptics::Reset();
    Haptics::Play(HapticPreset::Failure);
    Haptics::Play(HapticPreset::Success);
    EXPECT_EQ(Haptics::Played(),
              (std::vector<HapticPreset>{HapticPreset::Failure, HapticPreset::Success}));
    // The whole list is compared, so one more line at this level from anything else in the test
    // would fail it.
    EXPECT_EQ(Logged(Engine::LogLevel::Log),
              (std::vector<std::string>{"Haptics: Failure", "Haptics: Success"}));
    Haptics::Reset();
    EXPECT_TRUE(Haptics::Played().empty());
}

}  // namespace

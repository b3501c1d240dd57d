// Every report of the facade and of the two sinks, as a table: the operation, then exactly what
// each stand-in is sent (identifier, fields and their order). The same events must reach the
// event log files as JSON lines.
#include <functional>
#include <string>
#include <vector>

#include "Analytics/AnalyticsFixture.h"

using namespace AnalyticsTest;
using Gulpa::AdNetwork;
using Gulpa::AnalyticsManager;
using Gulpa::ByteBrewAnalyticsManager;
using Gulpa::GAManager;

namespace {

// One table line: Check runs Call, then compares what each of the two logs gained with ToProduct
// and ToCustom. The tables fill the members by position, so a change of their order here must be
// made in the rows as well.
struct Row {
    std::string Operation;
    // Held as a function and not called while the table is built. Check(FacadeRows()) builds its
    // argument before Create() runs, so a direct call there would be made with no sinks behind it
    // and the counts would miss it.
    std::function<void()> Call;
    // The exact events in sending order, not a subset. An empty list is a check too: it says that
    // the call must send nothing to this sink.
    std::vector<Sent> ToProduct;
    std::vector<Sent> ToCustom;
};

// The networks appear in the expected texts by their enumerator names: Max gives the ending
// MaxAdNetwork, as in ads_banner_shown:MaxAdNetwork.
constexpr AdNetwork Max = AdNetwork::MaxAdNetwork;
constexpr AdNetwork AdmobOnly = AdNetwork::AdmobOnly;
constexpr AdNetwork Both = AdNetwork::MaxAndAdmob;
constexpr AdNetwork Admob = AdNetwork::AdmobAdNetwork;

// Calls through the facade, which passes a report to one or both sinks. Progress, tutorial, boost
// and dialog reports go to the product sink alone, so their last list is empty; the ad reports
// expect an event in both. The two arguments of a boost call always differ, as in
// LogBoostTimeUsed(4, 2) giving level 4 and attmepts 2, so swapped arguments would fail the row.
std::vector<Row> FacadeRows() {
    using M = AnalyticsManager;
    // The two sinks are told different things about the same ad. For interstitials and rewarded
    // videos the custom event drops the network: LogInterstitialTriedEvent(Both) gives
    // ads_inter_tried:MaxAndAdmob on one side and a bare ads_interstitial_tried on the other. For
    // MREC and banner loads the network's name travels as the placement. A shown interstitial or
    // rewarded video sends two product events, the design event first and the ad event second.
    // Flags arrive as numbers, so true becomes 1 and false becomes 0.
    return {
        {"LogSessionEndEvent", [] { M::LogSessionEndEvent(); }, {Design("session_end")}, {}},
        {"LogTutorialVideoWatched",
         [] { M::LogTutorialVideoWatched(); },
         {Design("tutorial_video_seen")},
         {}},
        {"LogTutorialDrag",
         [] { M::LogTutorialDrag(); },
         {Design("tutorial_level_drag_start")},
         {}},
        {"LogTutorialCompleted",
         [] { M::LogTutorialCompleted(); },
         {Design("tutorial_level_completed")},
         {}},
        {"LogTutorialBossSpawned",
         [] { M::LogTutorialBossSpawned(); },
         {Design("tutorial_level_boss_spawned")},
         {}},
        {"LogTutorialBossKilled",
         [] { M::LogTutorialBossKilled(); },
         {Design("tutorial_level_boss_killed")},
         {}},
        {"LogBoostTimeUsed",
         [] { M::LogBoostTimeUsed(4, 2); },
         {Design("boost_time_used", {{"level", 4}, {"attmepts", 2}})},
         {}},
        {"LogBoostSizeUsed",
         [] { M::LogBoostSizeUsed(5, 0); },
         {Design("boost_size_used", {{"level", 5}, {"attmepts", 0}})},
         {}},
        {"LogBoostPowerUsed",
         [] { M::LogBoostPowerUsed(6, 7); },
         {Design("boost_power_used", {{"level", 6}, {"attmepts", 7}})},
         {}},
        {"LogBoostMagnetUsed",
         [] { M::LogBoostMagnetUsed(0, 1); },
         {Design("boost_magnet_used", {{"level", 0}, {"attmepts", 1}})},
         {}},
        {"LogBoostSpeedUsed",
         [] { M::LogBoostSpeedUsed(2, 3); },
         {Design("boost_speed_used", {{"level", 2}, {"attmepts", 3}})},
         {}},
        {"LogBoostTempTimeUsed",
         [] { M::LogBoostTempTimeUsed(9, 4); },
         {Design("boost_time_temp_used", {{"level", 9}, {"attmepts", 4}})},
         {}},
        {"GameLevelStarted",
         [] { M::GameLevelStarted(3); },
         {Design("level_started", {{"level", 3}})},
         {}},
        {"GameLevelCompleted sends no attempts",
         [] { M::GameLevelCompleted(3, 1, 5); },
         {Design("level_completed", {{"level", 3}, {"revive_used", 1}})},
         {}},
        {"GameLevelCompleted with a bool",
         [] { M::GameLevelCompleted(8, false, 2); },
         {Design("level_completed", {{"level", 8}, {"revive_used", 0}})},
         {}},
        {"GameLevelFailed",
         [] { M::GameLevelFailed(2, true, 47); },
         {Design("level_failed", {{"level", 2}, {"revive_used", 1}, {"progress", 47}})},
         {}},
        {"LogBossSpawned",
         [] { M::LogBossSpawned(7); },
         {Design("level_boss_spawned", {{"level", 7}})},
         {}},
        {"LogBossKilled",
         [] { M::LogBossKilled(6); },
         {Design("level_boss_killed", {{"level", 6}})},
         {}},
        {"LogUiShownEvent",
         [] { M::LogUiShownEvent("no_internet_dialog"); },
         {Design("UI_Shown:no_internet_dialog")},
         {}},
        {"LogUiHiddenEvent",
         [] { M::LogUiHiddenEvent("no_internet_dialog"); },
         {Design("UI_Hidden:no_internet_dialog")},
         {}},

        {"LogInterstitialTriedEvent",
         [] { M::LogInterstitialTriedEvent(Both); },
         {Design("ads_inter_tried:MaxAndAdmob")},
         {Custom("ads_interstitial_tried")}},
        {"LogInterstitialSuccessEvent",
         [] { M::LogInterstitialSuccessEvent(Max); },
         {Design("ads_inter_success:MaxAdNetwork")},
         {Custom("ads_interstitial_success")}},
        {"LogInterstitialFailedEvent",
         [] { M::LogInterstitialFailedEvent(Admob); },
         {Design("ads_inter_failed:AdmobAdNetwork")},
         {Custom("ads_interstitial_failed")}},
        {"LogInterstitialShownEvent",
         [] { M::LogInterstitialShownEvent("monster_fight", Max); },
         {Design("ads_interstitial_shown:monster_fight:MaxAdNetwork"),
          AdShow("interstitial", "monster_fight")},
         {Placement("ads_interstitial_shown", "monster_fight")}},
        {"LogInterVideoDisplayFailedEvent",
         [] { M::LogInterVideoDisplayFailedEvent(Admob); },
         {Design("ads_inter_display_failed:AdmobAdNetwork")},
         {Custom("ads_interstitial_display_failed")}},
        {"LogRewardedVideoTriedEvent",
         [] { M::LogRewardedVideoTriedEvent(AdmobOnly); },
         {Design("ads_rewarded_tried:AdmobOnly")},
         {Custom("ads_rewarded_tried")}},
        {"LogRewardedVideoSuccessEvent",
         [] { M::LogRewardedVideoSuccessEvent(Max); },
         {Design("ads_rewarded_success:MaxAdNetwork")},
         {Custom("ads_rewarded_success")}},
        {"LogRewardedVideoFailedEvent",
         [] { M::LogRewardedVideoFailedEvent(Max); },
         {Design("ads_rewarded_failed:MaxAdNetwork")},
         {Custom("ads_rewarded_failed")}},
        {"LogRewardedVideoShownEvent",
         [] { M::LogRewardedVideoShownEvent("revive", Admob); },
         {Design("ads_rewarded_shown:revive:AdmobAdNetwork"), AdShow("rewarded_video", "revive")},
         {Placement("ads_rewarded_shown", "revive")}},
        {"LogRewardedVideoDisplayFailedEvent",
         [] { M::LogRewardedVideoDisplayFailedEvent(Max); },
         {Design("ads_rewarded_display_failed:MaxAdNetwork")},
         {Custom("ads_rewarded_display_failed")}},

        {"LogMrecTriedEvent",
         [] { M::LogMrecTriedEvent(Both); },
         {Design("ads_mrec_tried:MaxAndAdmob")},
         {Placement("ads_mrec_tried", "MaxAndAdmob")}},
        {"LogMrecLoadSuccessEvent",
         [] { M::LogMrecLoadSuccessEvent(Max); },
         {Design("ads_mrec_success:MaxAdNetwork")},
         {Placement("ads_mrec_success", "MaxAdNetwork")}},
        {"LogMrecLoadFailedEvent",
         [] { M::LogMrecLoadFailedEvent(Admob); },
         {Design("ads_mrec_failed:AdmobAdNetwork")},
         {Placement("ads_mrec_failed", "AdmobAdNetwork")}},
        {"LogMRecShownEvent has a space after the second colon",
         [] { M::LogMRecShownEvent("end", Max); },
         {Design("ads_mrec_shown:end: MaxAdNetwork")},
         {Placement("ads_mrec_shown", "end")}},
        {"LogMRecHideEvent",
         [] { M::LogMRecHideEvent("level_fail"); },
         {Design("ui_mrec_hide:level_fail")},
         {Placement("ui_mrec_hide", "level_fail")}},
        {"LogBannerTriedEvent",
         [] { M::LogBannerTriedEvent(AdmobOnly); },
         {Design("ads_banner_tried:AdmobOnly")},
         {Placement("ads_banner_tried", "AdmobOnly")}},
        {"LogBannerLoadSuccessEvent",
         [] { M::LogBannerLoadSuccessEvent(Admob); },
         {Design("ads_banner_success:AdmobAdNetwork")},
         {Placement("ads_banner_success", "AdmobAdNetwork")}},
        {"LogBannerLoadFailedEvent",
         [] { M::LogBannerLoadFailedEvent(Max); },
         {Design("ads_banner_failed:MaxAdNetwork")},
         {Placement("ads_banner_failed", "MaxAdNetwork")}},
        {"LogBannerShownEvent",
         [] { M::LogBannerShownEvent(Max); },
         {Design("ads_banner_shown:MaxAdNetwork")},
         {Placement("ads_banner_shown", "MaxAdNetwork")}},
    };
}

// The sinks' own operations that the facade does not reach with these arguments (the ad adapters
// call some of them directly).
std::vector<Row> SinkRows() {
    using G = GAManager;
    using B = ByteBrewAnalyticsManager;
    // Each row calls one sink directly, so the other list is empty: GA rows send only to the
    // product log, BB rows only to the custom log. The placements p1 to p11 are used once each, so
    // a text from another row cannot match. SetUserPropertiesEvent is the longest case, five
    // events from one call: first user_props with every value as text, such as "2026", then one
    // user_attribute per value, where year, day and level are 64-bit integers and config stays
    // text.
    return {
        {"GA LogFirstSessionEvent",
         [] { G::LogFirstSessionEvent(); },
         {Design("first_session")},
         {}},
        {"GA LogSessionStartEvent passes its identifier",
         [] { G::LogSessionStartEvent("session_start"); },
         {Design("session_start")},
         {}},
        {"GA LogLevelCompleteEvent sends two fields",
         [] { G::LogLevelCompleteEvent(1, 0, 9); },
         {Design("level_completed", {{"level", 1}, {"revive_used", 0}})},
         {}},
        {"GA LogMRecShownEvent",
         [] { G::LogMRecShownEvent("level_fail", Max); },
         {Design("ads_mrec_shown:level_fail: MaxAdNetwork")},
         {}},
        {"GA LogMRecShownEvent of the ad network",
         [] { G::LogMRecShownEvent("end", Admob); },
         {Design("ads_mrec_shown:end: AdmobAdNetwork")},
         {}},
        {"GA LogMRecTriedEvent",
         [] { G::LogMRecTriedEvent(AdmobOnly); },
         {Design("ads_mrec_tried:AdmobOnly")},
         {}},
        {"GA LogBannerLoadSuccessEvent",
         [] { G::LogBannerLoadSuccessEvent(Admob); },
         {Design("ads_banner_success:AdmobAdNetwork")},
         {}},
        {"GA LogRewardedVideoEvent: the ad SDK is MAX for every network",
         [] { G::LogRewardedVideoEvent("multiplier", Admob); },
         {Design("ads_rewarded_shown:multiplier:AdmobAdNetwork"),
          AdShow("rewarded_video", "multiplier")},
         {}},
        {"GA LogInterstitialShownEvent",
         [] { G::LogInterstitialShownEvent("level_end", Admob); },
         {Design("ads_interstitial_shown:level_end:AdmobAdNetwork"),
          AdShow("interstitial", "level_end")},
         {}},
        {"GA LogGARewardedVideoEvent with another action",
         [] { G::LogGARewardedVideoEvent(Platform::AdAction::Clicked, "revive"); },
         {Sent{"ad",
               "clicked",
               {{"ad_type", std::string("rewarded_video")},
                {"ad_sdk", std::string("MAX")},
                {"placement", std::string("revive")}},
               {}}},
         {}},

        {"BB LogInterstitialTriedEvent",
         [] { B::LogInterstitialTriedEvent(); },
         {},
         {Custom("ads_interstitial_tried")}},
        {"BB LogInterstitiaSuccessEvent",
         [] { B::LogInterstitiaSuccessEvent(); },
         {},
         {Custom("ads_interstitial_success")}},
        {"BB LogInterstitialFailedEvent",
         [] { B::LogInterstitialFailedEvent(); },
         {},
         {Custom("ads_interstitial_failed")}},
        {"BB LogInterstitialShownEvent",
         [] { B::LogInterstitialShownEvent("p1"); },
         {},
         {Placement("ads_interstitial_shown", "p1")}},
        {"BB LogInterstitialDisplayFailedEvent",
         [] { B::LogInterstitialDisplayFailedEvent(); },
         {},
         {Custom("ads_interstitial_display_failed")}},
        {"BB LogRewardedVideoTriedEvent",
         [] { B::LogRewardedVideoTriedEvent(); },
         {},
         {Custom("ads_rewarded_tried")}},
        {"BB LogRewardedVideoEvent",
         [] { B::LogRewardedVideoEvent("p2"); },
         {},
         {Placement("ads_rewarded_shown", "p2")}},
        {"BB LogRewardedVideoSuccessEvent",
         [] { B::LogRewardedVideoSuccessEvent(); },
         {},
         {Custom("ads_rewarded_success")}},
        {"BB LogRewardedVideoFailedEvent",
         [] { B::LogRewardedVideoFailedEvent(); },
         {},
         {Custom("ads_rewarded_failed")}},
        {"BB LogRewardedVideoDisplayFailedEvent",
         [] { B::LogRewardedVideoDisplayFailedEvent(); },
         {},
         {Custom("ads_rewarded_display_failed")}},
        {"BB LogMRecTriedEvent",
         [] { B::LogMRecTriedEvent("p3"); },
         {},
         {Placement("ads_mrec_tried", "p3")}},
        {"BB LogMRecSuccessEvent",
         [] { B::LogMRecSuccessEvent("p4"); },
         {},
         {Placement("ads_mrec_success", "p4")}},
        {"BB LogMRecFailedEvent",
         [] { B::LogMRecFailedEvent("p5"); },
         {},
         {Placement("ads_mrec_failed", "p5")}},
        {"BB LogMRecShownEvent",
         [] { B::LogMRecShownEvent("p6"); },
         {},
         {Placement("ads_mrec_shown", "p6")}},
        {"BB LogMRecHideEvent",
         [] { B::LogMRecHideEvent("p7"); },
         {},
         {Placement("ui_mrec_hide", "p7")}},
        {"BB LogBannerTriedEvent",
         [] { B::LogBannerTriedEvent("p8"); },
         {},
         {Placement("ads_banner_tried", "p8")}},
        {"BB LogBannerSuccessEvent",
         [] { B::LogBannerSuccessEvent("p9"); },
         {},
         {Placement("ads_banner_success", "p9")}},
        {"BB LogBannerFailedEvent",
         [] { B::LogBannerFailedEvent("p10"); },
         {},
         {Placement("ads_banner_failed", "p10")}},
        {"BB LogBannerShownEvent",
         [] { B::LogBannerShownEvent("p11"); },
         {},
         {Placement("ads_banner_shown", "p11")}},
        {"BB SetUserPropertiesEvent",
         [] { B::SetUserPropertiesEvent(2026, 45, "local_default", 1); },
         {},
         {Custom("user_props", {{"install_year", "2026"},
                                {"install_day", "45"},
                                {"config", "local_default"},
                                {"level", "1"}}),
          Sent{"user_attribute", "install_year", {{"value", std::int64_t{2026}}}, {}},
          Sent{"user_attribute", "install_day", {{"value", std::int64_t{45}}}, {}},
          Sent{"user_attribute", "config", {{"value", std::string("local_default")}}, {}},
          Sent{"user_attribute", "level", {{"value", std::int64_t{1}}}, {}}}},
    };
}

class AnalyticsTablesTest : public AnalyticsTest {
protected:
    // Runs all rows in one session, so the logs keep growing and each row is judged by what was
    // added since its own start. A row that sends one event too many fails by itself and does not
    // shift the rows after it. The row checks are EXPECT, so a mismatch leaves the rest of the
    // table running. The file comparison then covers the whole session, including what Create()
    // sent.
    void Check(const std::vector<Row>& rows) {
        Create();
        for (const Row& row : rows) {
            // Names the row in the failure text; without it a mismatch in this loop would point to
            // the same two lines whichever row failed.
            SCOPED_TRACE(row.Operation);
            // Taken before the call, because start-up has already recorded an event. With 1
            // product event in the log, the row's own events begin at index 1, and Product(1)
            // leaves the start-up one out.
            const std::size_t product = ProductCount();
            const std::size_t custom = CustomCount();
            row.Call();
            EXPECT_EQ(Product(product), row.ToProduct);
            EXPECT_EQ(CustomSent(custom), row.ToCustom);
        }
        // The files hold the same events, one JSON line each, in the order they were sent.
        Gulpa::Analytics::FlushAnalytics();
        // Pointers, so that the loop reads the sinks' own logs. The two file names have different
        // lengths, but std::pair deduces both as const char*, which gives the list a single
        // element type.
        for (auto [log, file] : {std::pair{&made.Sdks->Product().Log(), "product-analytics.jsonl"},
                                 std::pair{&made.Sdks->Custom().Log(), "custom-analytics.jsonl"}}) {
            SCOPED_TRACE(file);
            const auto recorded = log->Recorded();
            const auto lines = FileLines(LogFile(file));
            // Fatal, because the loop below uses one index for both lists and would read past the
            // end of recorded if the file had more lines. It leaves Check at once, so when the
            // product file fails here the custom file is not compared.
            ASSERT_EQ(lines.size(), recorded.size());
            for (std::size_t i = 0; i < lines.size(); ++i) {
                EXPECT_EQ(lines[i], Platform::EventLog::ToJsonLine(recorded[i]));
                // Numbering starts at 1 and runs separately in each file: the line at index 0 has
                // seq 1, and a lost or repeated number would show as a shift.
                EXPECT_EQ(nlohmann::json::parse(lines[i])["seq"], i + 1);
            }
        }
    }
};

TEST_F(AnalyticsTablesTest, EveryFacadeReportReachesTheSinksAsTabulated) {
    Check(FacadeRows());
}

// Calls the sinks without the facade. When the same event fails here and in the facade's test,
// look at the sink; when it fails only through the facade, look at the routing.
TEST_F(AnalyticsTablesTest, EverySinkOperationSendsItsTabulatedEvent) {
    Check(SinkRows());
}

// Check compares the file with ToJsonLine, so a change in that function would alter both sides and
// still pass. Here the line is written out by hand, which fixes the key order, the type names and
// the number format.
TEST_F(AnalyticsTablesTest, TheFileLineSpellsTheTypedFieldsInOrder) {
    Create();
    AnalyticsManager::LogBoostTimeUsed(4, 2);
    Gulpa::Analytics::FlushAnalytics();
    const auto lines = FileLines(LogFile("product-analytics.jsonl"));
    ASSERT_FALSE(lines.empty());
    // The last line is this report: start-up took seq 1, so it has seq 2. No frame has been
    // stepped, so time is 0.0. Integers and the bool stand without quotes. The raw literals are
    // joined with nothing between them, so the expected text is a single line.
    EXPECT_EQ(lines.back(),
              R"({"seq":2,"time":0.0,"call":"design","name":"boost_time_used","fields":)"
              R"([{"name":"level","type":"int","value":4},)"
              R"({"name":"attmepts","type":"int","value":2}],)"
              R"("options":[{"name":"merge_fields","type":"bool","value":false}]})");
}

// Create() is not called, so each row runs with no sinks behind it. Only Call is used; the
// expected lists are ignored, as there is no log to compare them with. A crash or an exception in
// a row fails the test.
TEST_F(AnalyticsTablesTest, WithoutStandInsEveryReportIsDroppedQuietly) {
    // No persistent analytics object: the facade still answers every call.
    for (const auto& rows : {FacadeRows(), SinkRows()})
        for (const Row& row : rows)
            row.Call();
    // These three facade calls have no row in FacadeRows, so they are made by hand.
    AnalyticsManager::LogFirstSessionEvent();
    AnalyticsManager::LogFirstLaunchEvent();
    AnalyticsManager::SetUserPropertiesEvent(1);
    EXPECT_EQ(GAManager::GetUserGroupName(), "");
    EXPECT_TRUE(Logged(Engine::LogLevel::Warning).empty());
    // Nothing may appear on disk either; the folder would show that some call had opened a log
    // without the sinks.
    EXPECT_FALSE(std::filesystem::exists(DataDir / "logs"));
}

}  // namespace

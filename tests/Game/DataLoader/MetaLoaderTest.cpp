/*
 * Feeds CSV text to the meta loader and checks what it delivers and what it reports. Level, hole
 * size and camera rows leave the loader as events, which HubRecorder collects; booster rows end up
 * in the static BoosterTables. The first tests parse text directly, and the MetaSourceTest ones go
 * through LoadData, which chooses between a downloaded file and the built-in one. Tables must be
 * bound and the recorder subscribed before anything is parsed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/BoosterTables.h"
#include "Game/GameTestSupport.h"

using Engine::LogLevel;
using Gulpa::BoosterCostType;
using Gulpa::BoosterTables;
using Gulpa::BoosterType;
using Gulpa::TempBoosterType;
using ZarnKit::DataLoader::MetaLoader;
using ZarnKit::Events::EventManager;

namespace {

// Records what the meta loader announces on the hub.
struct HubRecorder {
    std::vector<Gulpa::GulpaLevelData> Levels;
    std::vector<Gulpa::HoleSizeThreshold> Thresholds;
    std::vector<std::pair<float, float>> Cameras;

    // The handlers keep this object's address, so a recorder must not be copied or moved. It
    // doesn't unsubscribe; the event hub is reset by the fixture's base destructor.
    HubRecorder() {
        EventManager::OnAddLevelData +=
            ZarnKit::Events::AddLevelDataEvent(this, &HubRecorder::OnLevel);
        EventManager::OnAddHoleSizeThreshData +=
            ZarnKit::Events::Action<Gulpa::HoleSizeThreshold>(this, &HubRecorder::OnThreshold);
        EventManager::OnAddCameraDataEvent +=
            ZarnKit::Events::AddCameraDataEvent(this, &HubRecorder::OnCamera);
    }
    // Copies the row, so the record doesn't depend on the event's argument staying alive.
    void OnLevel(Gulpa::GulpaLevelDataRef row) { Levels.push_back(*row); }
    void OnThreshold(Gulpa::HoleSizeThreshold t) { Thresholds.push_back(t); }
    void OnCamera(float booster, float gameplay) { Cameras.emplace_back(booster, gameplay); }
};

class MetaLoaderTest : public GameTest::GameDataTest {
protected:
    // The base constructor resets the hub before the recorder member subscribes; the other way
    // round its handlers would be lost.
    MetaLoaderTest() { MetaLoader::BindMetaTables(); }

    void Parse(std::string_view text) { MetaLoader::LoadDataUsingCSV(text, "fixture.csv"); }

    HubRecorder hub;
};

constexpr std::string_view kSmallMeta =
    "[LEVEL DATA],,,\n"
    "LevelIndex,TotalTime,TargetScore,BaseReward,ExtraReward\n"
    "0,30,50,10,10\n"
    "1,40,90,15,15\n"
    "[END]\n";

TEST_F(MetaLoaderTest, BindingTwiceKeepsTheFiveTables) {
    MetaLoader::BindMetaTables();
    MetaLoader::BindMetaTables();
    EXPECT_EQ(MetaLoader::BoundTableCount(), 5u);
}

TEST_F(MetaLoaderTest, RowsAreReadLenientlyAndHeadersNeverDelivered) {
    // The line after a marker is dropped as the header even if it is numeric. In the level row
    // 45.9 becomes 45 and the sixth field is ignored. Hole size rows don't use their first field,
    // so an empty one or an x does no harm, and an empty last field reads as 0.
    Parse(
        "[LEVEL DATA],ignored,fields\n"
        "9,99,999,9,9\n"  // a header that looks like data
        "3,45.9,200,10,5,a note\n"
        "[END]\n"
        "[HOLE SIZE]\n"
        "1,1,1\n"
        ",20,\n"
        "x,30.5,1.25\n"
        "[END]\n"
        "[CAMERA DATA]\n"
        "h\n"
        "0,1.5,2.25\n"
        "[END]\n");
    ASSERT_EQ(hub.Levels.size(), 1u);
    const Gulpa::GulpaLevelData& row = hub.Levels[0];
    EXPECT_EQ(row.LevelIndex, 3);
    EXPECT_FLOAT_EQ(row.TotalTime, 45.f);
    EXPECT_FLOAT_EQ(row.TargetScore, 200.f);
    EXPECT_EQ(row.BaseReward, 10);
    EXPECT_EQ(row.ExtraReward, 5);
    EXPECT_EQ(hub.Thresholds, (std::vector<Gulpa::HoleSizeThreshold>{{20.f, 0.f}, {30.5f, 1.25f}}));
    EXPECT_EQ(hub.Cameras, (std::vector<std::pair<float, float>>{{1.5f, 2.25f}}));
}

TEST_F(MetaLoaderTest, BlockWalking) {
    struct Case {
        const char* Name;
        std::string Text;
        std::size_t Levels;
        std::size_t Thresholds;
        bool Warned;
    };
    // Straight after an end line the next line is taken as a marker, whatever it holds. A blank or
    // comment line there therefore opens an unknown block that runs to the next [END], taking the
    // real [HOLE SIZE] marker and its rows with it. That is warned about, whereas a bracketed
    // unknown marker such as [NOTES] is skipped quietly.
    const std::vector<Case> cases = {
        {"an empty line after an end line swallows the next table",
         std::string(kSmallMeta) + "\n[HOLE SIZE]\nh\n1,10,1.2\n[END]\n", 2, 0, true},
        {"a comment in a marker's place swallows the next table",
         std::string(kSmallMeta) + "# thresholds\n[HOLE SIZE]\nh\n1,10,1.2\n[END]\n", 2, 0, true},
        {"an unknown marker is skipped silently",
         "[NOTES]\nh\n1,2,3\n[END]\n" + std::string(kSmallMeta), 2, 0, false},
        {"a block without an end line runs to the end", "[HOLE SIZE]\nh\n1,10,1.2\n1,20,1.2", 0, 2,
         false},
        {"an end line in the header's place ends the block at once",
         "[HOLE SIZE]\n[END]\n" + std::string(kSmallMeta), 2, 0, false},
        {"CR and CR LF line ends",
         "[LEVEL DATA]\r\nh\r\n0,30,50,10,10\r1,40,90,15,15\r\n[END]\r\n[HOLE "
         "SIZE]\rh\r1,10,1.2\r[END]",
         2, 1, false},
        {"a marker line and nothing else", "[LEVEL DATA]", 0, 0, false},
        {"empty text", "", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        hub.Levels.clear();
        hub.Thresholds.clear();
        log.Clear();
        Parse(c.Text);
        EXPECT_EQ(hub.Levels.size(), c.Levels);
        EXPECT_EQ(hub.Thresholds.size(), c.Thresholds);
        // Checked in both directions, so an unexpected warning fails as well. Parsing directly
        // doesn't complain about absent camera rows; LoadData does.
        EXPECT_EQ(!log.Problems().empty(), c.Warned);
    }
}

TEST_F(MetaLoaderTest, MalformedRowsAreReportedWithFileAndLineAndSkipped) {
    Parse(
        "[LEVEL DATA]\n"             // 1
        "h\n"                        // 2
        "0,30,50,10,10\n"            // 3
        "1,40\n"                     // 4: too few columns
        "1,forty,90,15,15\n"         // 5: not a number
        "1,40,90,15,15\n"            // 6
        "[END]\n"                    // 7
        "[BOOSTER DATA]\n"           // 8
        "h\n"                        // 9
        "1,Timer,CoinBased,30,5\n"   // 10
        "2,Timers,CoinBased,60,5\n"  // 11: unknown booster
        "2,Timer,Coins,60,5\n"       // 12: unknown cost type
        "2,Timer,GemBased,3,ten\n"   // 13: reward not a number
        "2,Timer,CoinBased,-1,5\n"   // 14
        "[END]\n"                    // 15
        "[TEMP BOOSTER DATA]\n"      // 16
        "h\n"                        // 17
        "Extratime,AdBased,15\n"     // 18: names are case-sensitive
        "2,AdBased,1.5\n"            // 19: a number names the value
        "[END]\n");
    EXPECT_EQ(hub.Levels.size(), 2u);
    EXPECT_EQ(BoosterTables::GetNoLevels(BoosterType::Timer), 2);
    EXPECT_TRUE(BoosterTables::HasTempBoosterData(TempBoosterType::Speed));
    EXPECT_FALSE(BoosterTables::HasTempBoosterData(TempBoosterType::ExtraTime));
    EXPECT_EQ(MetaLoader::LastReport().SkippedRows, 6);
    EXPECT_TRUE(log.HasProblem({"fixture.csv:4", "[LEVEL DATA]", "5 columns"}));
    // Columns in the messages count from 0, so the second field is column 1 and the fifth is
    // column 4.
    EXPECT_TRUE(log.HasProblem({"fixture.csv:5", "integer in column 1", "'forty'"}));
    EXPECT_TRUE(log.HasProblem({"fixture.csv:11", "Timer, Magnet", "'Timers'"}));
    EXPECT_TRUE(log.HasProblem({"fixture.csv:12", "AdBased", "'Coins'"}));
    EXPECT_TRUE(log.HasProblem({"fixture.csv:13", "number in column 4", "'ten'"}));
    EXPECT_TRUE(log.HasProblem({"fixture.csv:18", "ExtraTime", "'Extratime'"}));
}

TEST_F(MetaLoaderTest, SuspiciousRowsAreDeliveredWithAWarning) {
    Parse(
        "[LEVEL DATA]\nh\n0,30,50,10,10\n2,40,90,15,15\n[END]\n"
        "[HOLE SIZE]\nh\n1,20,1.2\n2,10,1.2\n[END]\n");
    EXPECT_EQ(hub.Levels.size(), 2u);
    EXPECT_EQ(hub.Thresholds.size(), 2u);
    // Positions count from 0: the second level row is at position 1 but carries index 2. Both rows
    // are still delivered.
    EXPECT_TRUE(log.HasProblem({"fixture.csv:4", "level index 2", "position 1"}));
    EXPECT_TRUE(log.HasProblem({"fixture.csv:9", "thresholds should rise"}));
}

TEST_F(MetaLoaderTest, BoosterRowsKeepFileOrderAndTheLastTemporaryRowWins) {
    Parse(
        "[BOOSTER DATA]\nh\n"
        "1,Timer,CoinBased,30,5\n1,Size,GemBased,4,1.1\n2,Timer,AdBased,0,10\n[END]\n"
        "[TEMP BOOSTER DATA]\nh\nMagnet,AdBased,1\nMagnet,CoinBased,2\n[END]\n");
    // Timer's rows stay in order although a Size row stands between them, and lookup levels start
    // at 1. Temporary boosters hold one row per type, so the second Magnet row replaces the first.
    EXPECT_EQ(BoosterTables::GetBoosterData(BoosterType::Timer, 1),
              Gulpa::Booster_DataModel(BoosterCostType::CoinBased, 30, 5.f));
    EXPECT_EQ(BoosterTables::GetBoosterData(BoosterType::Timer, 2),
              Gulpa::Booster_DataModel(BoosterCostType::AdBased, 0, 10.f));
    EXPECT_EQ(BoosterTables::GetNoLevels(BoosterType::Size), 1);
    EXPECT_EQ(
        BoosterTables::GetTempBoosterData(TempBoosterType::Magnet),
        Gulpa::TempBooster_DataModel(TempBoosterType::Magnet, BoosterCostType::CoinBased, 2.f));
}

class MetaSourceTest : public MetaLoaderTest {
protected:
    std::filesystem::path DownloadPath() const { return dataDir.Path() / "cache" / "metaData.csv"; }
};

TEST_F(MetaSourceTest, WithoutADownloadTheBuiltInFileIsRead) {
    MetaLoader::LoadData();
    EXPECT_EQ(MetaLoader::LastReport().Source,
              Engine::Resources::Resolve("Files/MetaSheet")->string());
    // A lower bound, so levels can be added to the built-in file without touching this test.
    EXPECT_GE(hub.Levels.size(), 12u);
}

TEST_F(MetaSourceTest, ADownloadedFileIsUsedAndTheBuiltInOneNotRead) {
    dataDir.Write("cache/metaData.csv", kSmallMeta);
    GameTest::TempFolder emptyAssets;  // reading the built-in file would now fail loudly
    Engine::Resources::SetRoot(emptyAssets.Path());
    // Despite its name, this returns the downloaded text when there is one. It delivers no rows,
    // or the count below would be 4 instead of 2.
    EXPECT_EQ(MetaLoader::LoadResourcesMetaFileData(), kSmallMeta);
    MetaLoader::LoadData();
    EXPECT_EQ(hub.Levels.size(), 2u);
    // Comparing the whole list proves this is the only error; kSmallMeta has no camera block.
    EXPECT_EQ(log.At(LogLevel::Error),
              std::vector<std::string>{DownloadPath().string() + ": no camera steps"});
    EXPECT_EQ(log.At(LogLevel::Log).front(), " >>>>>> Loaded File: " + DownloadPath().string());
}

TEST_F(MetaSourceTest, ADownloadWithoutLevelRowsGivesWayToTheBuiltInFile) {
    // An empty file, an error page, a level row without numbers and a file lacking the level table
    // all yield zero level rows, which is what decides the fallback.
    for (const char* text :
         {"", "<html>502 Bad Gateway</html>", "[LEVEL DATA]\nh\nx,y,z,1,2\n[END]\n",
          "[HOLE SIZE]\nh\n1,10,1.2\n[END]\n"}) {
        SCOPED_TRACE(text);
        hub.Levels.clear();
        log.Clear();
        dataDir.Write("cache/metaData.csv", text);
        MetaLoader::LoadData();
        EXPECT_GE(hub.Levels.size(), 12u);
        EXPECT_TRUE(log.HasProblem({DownloadPath().string(), "no level rows", "built-in"}));
    }
}

TEST_F(MetaSourceTest, AMissingBuiltInFileIsAClearErrorAndDeliversNothing) {
    GameTest::TempFolder emptyAssets;
    Engine::Resources::SetRoot(emptyAssets.Path());
    MetaLoader::LoadData();
    EXPECT_TRUE(hub.Levels.empty());
    EXPECT_TRUE(log.HasProblem({"Files/MetaSheet", "missing", emptyAssets.Path().string()}));
}

TEST_F(MetaSourceTest, ReadingTheFileAgainGivesTheSameBoosterTables) {
    MetaLoader::LoadData();
    const int timerLevels = BoosterTables::GetNoLevels(BoosterType::Timer);
    MetaLoader::LoadData();
    // A second load has to replace the tables; appending would double this count.
    EXPECT_EQ(BoosterTables::GetNoLevels(BoosterType::Timer), timerLevels);
    EXPECT_EQ(BoosterTables::GetBoosterData(BoosterType::Timer, timerLevels).Cost, -1);
}

}  // namespace

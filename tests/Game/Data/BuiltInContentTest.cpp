// The game's own content: everything loads without a single warning, and the numbers make a
// playable game (levels rise, targets can be reached, every kind is wired up end to end).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "Game/Data/BoosterTables.h"
#include "Game/GameTestSupport.h"

using Gulpa::BoosterTables;
using Gulpa::BoosterType;
using Gulpa::CollectableType;
using Gulpa::GameContent;
using ZarnKit::Configurations::Configs;
using ZarnKit::DataLoader::MetaLoader;
using ZarnKit::Events::EventManager;

namespace {

// Collects the rows that MetaLoader sends out as events, in order of arrival, so that a position
// in Levels can be compared with the row's own LevelIndex. The handlers are bound to this object's
// address, so it has to stay where it was built while events are raised.
struct MetaRecorder {
    std::vector<Gulpa::GulpaLevelData> Levels;
    std::vector<Gulpa::HoleSizeThreshold> Thresholds;
    std::vector<std::pair<float, float>> Cameras;

    MetaRecorder() {
        EventManager::OnAddLevelData +=
            ZarnKit::Events::AddLevelDataEvent(this, &MetaRecorder::OnLevel);
        EventManager::OnAddHoleSizeThreshData +=
            ZarnKit::Events::Action<Gulpa::HoleSizeThreshold>(this, &MetaRecorder::OnThreshold);
        EventManager::OnAddCameraDataEvent +=
            ZarnKit::Events::AddCameraDataEvent(this, &MetaRecorder::OnCamera);
    }
    // Stores a copy of the row, so the tests do not depend on how long the sender keeps its own.
    void OnLevel(Gulpa::GulpaLevelDataRef row) { Levels.push_back(*row); }
    void OnThreshold(Gulpa::HoleSizeThreshold t) { Thresholds.push_back(t); }
    void OnCamera(float booster, float gameplay) { Cameras.emplace_back(booster, gameplay); }
};

// The tests cast 0 to 10 to CollectableType, so this number has to change together with the enum.
constexpr int kKinds = 11;

class BuiltInContentTest : public GameTest::GameDataTest {
protected:
    // The order matters. LoadConfigs fills the registry, LoadAll then takes the level list from
    // it, and LoadData raises the events last. The recorder is a member, so it is already
    // subscribed when this body runs and misses no row.
    BuiltInContentTest() {
        Configs::LoadConfigs();
        loaded = GameContent::LoadAll(Configs::GulpaGameConfigs->LevelData);
        MetaLoader::LoadData();
    }

    MetaRecorder meta;
    // Holds the result of LoadAll for a test to check, since googletest's ASSERT macros cannot be
    // used in a constructor.
    bool loaded = false;
};

TEST_F(BuiltInContentTest, EverythingLoadsWithoutAWarning) {
    EXPECT_TRUE(loaded);
    // Comparing with an empty list, not just a count, makes a failure print the reported problems
    // themselves.
    EXPECT_EQ(log.Problems(), std::vector<std::string>{});
}

// The first twelve levels rise step by step; every level can be reached and holds exactly the
// kinds its entry lists.
TEST_F(BuiltInContentTest, LevelsRiseAndTheirTargetsCanBeReached) {
    const auto& config = *Configs::GulpaGameConfigs;
    ASSERT_GE(meta.Levels.size(), 60u);
    // Level contents, kind lists and meta rows are parallel lists read with one index, so their
    // lengths have to agree before the loop starts.
    ASSERT_EQ(config.LevelData.size(), meta.Levels.size());
    ASSERT_EQ(config.LevelCollectables.size(), meta.Levels.size());
    const auto catalog = GameContent::Collectables();
    for (std::size_t i = 0; i < meta.Levels.size(); ++i) {
        SCOPED_TRACE(config.LevelData[i].Name);
        const auto& row = meta.Levels[i];
        const auto& level = config.LevelData[i];
        EXPECT_EQ(row.LevelIndex, static_cast<int>(i));
        // The first level has no predecessor, and from the thirteenth on the values may fall
        // again. Within this range only the target has to rise strictly; times, rewards and prop
        // counts may stay level.
        if (i > 0 && i < 12) {
            const auto& previous = meta.Levels[i - 1];
            EXPECT_GE(row.TotalTime, previous.TotalTime);
            EXPECT_GT(row.TargetScore, previous.TargetScore);
            EXPECT_GE(row.BaseReward, previous.BaseReward);
            EXPECT_GE(row.ExtraReward, previous.ExtraReward);
            EXPECT_GE(level.CollectableCount(), config.LevelData[i - 1].CollectableCount());
        }
        EXPECT_GE(level.CollectableCount(), 40);
        EXPECT_LE(level.CollectableCount(), 400);
        EXPECT_GE(row.TotalTime, 20.f);
        EXPECT_TRUE(level.LevelStartPoint);
        // Adds up what the whole level is worth. The check after the loop wants 30 percent to
        // spare: a target of 100 needs props worth at least 130.
        float available = 0.f;
        std::set<CollectableType> kinds;
        for (const auto& prop : level.Props) {
            // A prop's worth grows with its volume, so the scale counts three times: a score of 2
            // at scale 2 gives 16. Find is used without a null check, so each kind placed in a
            // level needs a template.
            available += catalog->Find(prop.Kind)->Score * prop.Scale * prop.Scale * prop.Scale;
            kinds.insert(prop.Kind);
        }
        // Reachable without swallowing everything, with room for misses.
        EXPECT_GE(available, row.TargetScore * 1.3f);
        const auto& listed = config.LevelCollectables[i].LevelCollectables;
        // Comparing sets ignores order and repeats but works both ways: a listed kind with no prop
        // fails, and so does a prop of an unlisted kind.
        EXPECT_EQ(std::set<CollectableType>(listed.begin(), listed.end()), kinds);
    }
    EXPECT_EQ(config.LevelData.front().CollectableCount(), 40);
    // Past the last level the first level's content comes back with the last entry's kinds.
    EXPECT_EQ(config.LevelCollectables.back().LevelCollectables.size(),
              static_cast<std::size_t>(kKinds));
}

// Later levels ask for a larger share of what lies on the ground than the first twelve, in fewer
// seconds per prop block by block; and they do not all look alike. (The targets are fitted to a
// win-rate curve, so the share need not rise from one later block to the next.)
TEST_F(BuiltInContentTest, LaterLevelsGetHarderAndVary) {
    const auto& config = *Configs::GulpaGameConfigs;
    const auto catalog = GameContent::Collectables();
    constexpr std::size_t kBlock = 12;
    ASSERT_GE(meta.Levels.size(), 5 * kBlock);
    // Integer division keeps only whole blocks: 60 levels give 5, and so do 65, whose last 5
    // levels the loop below leaves out.
    std::vector<double> share(meta.Levels.size() / kBlock), pace(share.size());
    std::set<std::string> colours;
    std::set<std::size_t> outlineSizes;
    int oneKind = 0, giant = 0, loose = 0;
    for (std::size_t i = 0; i < share.size() * kBlock; ++i) {
        const auto& level = config.LevelData[i];
        double available = 0.0;
        bool hasGiant = false;
        std::set<CollectableType> kinds;
        for (const auto& prop : level.Props) {
            available += catalog->Find(prop.Kind)->Score * prop.Scale * prop.Scale * prop.Scale;
            hasGiant = hasGiant || prop.Scale >= 2.f;
            loose += prop.Loose ? 1 : 0;
            kinds.insert(prop.Kind);
        }
        // Dividing each term by the block size makes the sums averages: share is the part of the
        // available score a level demands, pace the seconds it allows per prop.
        share[i / kBlock] += meta.Levels[i].TargetScore / available / kBlock;
        pace[i / kBlock] += meta.Levels[i].TotalTime / level.CollectableCount() / kBlock;
        // Only red and green go into the text, so two grounds that differ in blue alone count as
        // one colour.
        colours.insert(std::to_string(level.GroundColor.r) + std::to_string(level.GroundColor.g));
        outlineSizes.insert(level.Outline.size());
        oneKind += kinds.size() == 1 ? 1 : 0;
        giant += hasGiant ? 1 : 0;
    }
    for (std::size_t b = 1; b < share.size(); ++b) {
        SCOPED_TRACE(b);
        // The share is measured against the first block, not the one before, so it may dip between
        // later blocks.
        EXPECT_GT(share[b], share[0]);
        // Pace is compared with the previous block from the third block on, with 5 percent of
        // slack: after 0.50 seconds per prop the next block must stay below 0.525.
        if (b >= 2) {
            EXPECT_LT(pace[b], pace[b - 1] * 1.05);
        }
    }
    EXPECT_GE(colours.size(), 8u);
    EXPECT_GE(outlineSizes.size(), 12u);
    EXPECT_GE(oneKind, 2);
    EXPECT_GE(giant, 1);
    EXPECT_GE(loose, 50);
}

TEST_F(BuiltInContentTest, ThresholdsCameraStepsAndBoosterTables) {
    ASSERT_GE(meta.Thresholds.size(), 5u);
    // Thresholds have to rise strictly; two equal ones would be passed at the same score.
    for (std::size_t i = 1; i < meta.Thresholds.size(); ++i)
        EXPECT_GT(meta.Thresholds[i].ScoreThreshold, meta.Thresholds[i - 1].ScoreThreshold);
    for (const auto& t : meta.Thresholds)
        EXPECT_GT(t.SizeIncreaseAfterThreshold, 1.f);
    // One camera step per hole level (0 .. every threshold passed).
    EXPECT_EQ(meta.Cameras.size(), meta.Thresholds.size() + 1);
    for (const BoosterType type : {BoosterType::Timer, BoosterType::Size, BoosterType::Power,
                                   BoosterType::Speed, BoosterType::Magnet}) {
        SCOPED_TRACE(Gulpa::ToString(type));
        const int levels = BoosterTables::GetNoLevels(type);
        // Three is the least that can work: the last level has no price, and the two before it are
        // needed to offer both coins and gems.
        ASSERT_GE(levels, 3);
        // The highest level costs -1 because nothing follows it to buy, which is why the loop
        // below stops one short of it.
        EXPECT_EQ(BoosterTables::GetBoosterData(type, levels).Cost, -1);
        std::set<Gulpa::BoosterCostType> payments;
        for (int level = 1; level < levels; ++level) {
            const auto row = BoosterTables::GetBoosterData(type, level);
            EXPECT_GT(row.Cost, 0);
            payments.insert(row.BoosterCostType);
        }
        EXPECT_TRUE(payments.contains(Gulpa::BoosterCostType::CoinBased));
        EXPECT_TRUE(payments.contains(Gulpa::BoosterCostType::GemBased));
    }
    // Bought sizes are absolute hole scales and rise.
    for (int level = 2; level < BoosterTables::GetNoLevels(BoosterType::Size); ++level)
        EXPECT_GT(BoosterTables::GetBoosterData(BoosterType::Size, level).Reward,
                  BoosterTables::GetBoosterData(BoosterType::Size, level - 1).Reward);
    for (const auto type : {Gulpa::TempBoosterType::ExtraTime, Gulpa::TempBoosterType::Magnet,
                            Gulpa::TempBoosterType::Speed})
        EXPECT_TRUE(Gulpa::BoosterTables::HasTempBoosterData(type));
    EXPECT_GT(Gulpa::BoosterTables::GetTempBoosterData(Gulpa::TempBoosterType::Speed).Reward, 1.f);
}

TEST_F(BuiltInContentTest, EveryKindHasATemplateAShooterAndASound) {
    const auto catalog = GameContent::Collectables();
    const auto shooters = GameContent::Shooters();
    const auto sounds = GameContent::Sounds();
    for (int k = 0; k < kKinds; ++k) {
        const auto kind = static_cast<CollectableType>(k);
        SCOPED_TRACE(Gulpa::ToString(kind));
        const auto* t = catalog->Find(kind);
        // Stops the test before the pointer is used, as a kind without a template gives null here.
        ASSERT_TRUE(t);
        EXPECT_FALSE(t->Skins.empty());
        EXPECT_GT(t->Score, 0.f);
        const auto* row = shooters->Find(kind);
        ASSERT_TRUE(row);
        EXPECT_TRUE(row->model);
        EXPECT_GT(row->Damage, 0);
    }
    // Bigger things score more: the Nuke is the prize, bullets are crumbs.
    EXPECT_GT(catalog->Find(CollectableType::Nuke)->Score,
              catalog->Find(CollectableType::Bomb)->Score);
    EXPECT_GT(catalog->Find(CollectableType::Bomb)->Score,
              catalog->Find(CollectableType::Bullet)->Score);
    // Runs through the whole SoundType range, so a new sound type fails here until it has a clip.
    // Synthesising the clip also shows that its description yields samples.
    for (int s = 0; s < Gulpa::kSoundTypeCount; ++s) {
        const auto* effect = sounds->Find(static_cast<Gulpa::SoundType>(s));
        ASSERT_TRUE(effect) << Gulpa::ToString(static_cast<Gulpa::SoundType>(s));
        EXPECT_FALSE(Gulpa::SynthesiseClip(effect->clip, 22050).empty());
    }
    // The pointer can be used directly because the loop above has already stopped the test if any
    // type had no effect.
    EXPECT_TRUE(sounds->Find(Gulpa::SoundType::BackgroundMusic)->clip.Loop);
    const auto boss = GameContent::Boss();
    EXPECT_EQ(boss->Tag, "Boss");
    // An exact count, so adding or removing a boss animation means changing this line too.
    EXPECT_EQ(boss->Animations.size(), 4u);
}

// Tunable game values are only checked for a sensible range, so they can be balanced freely, while
// the remote values are pinned exactly. A delay of 30 shows that loading leaves the asset's value
// in place and does not apply the remote default of 60.
TEST_F(BuiltInContentTest, ConfigurationValues) {
    const auto& config = *Configs::GulpaGameConfigs;
    EXPECT_GT(config.HoleDefaultSpeed, 0.f);
    EXPECT_GE(config.MonsterSequenceDelay, 0);
    EXPECT_GT(config.ExtraTimeToGiveOnRevive, 0);
    const auto& remote = *Configs::RemoteAppConfigs;
    EXPECT_EQ(remote.metadata_path, "MetaData/metaData.csv");
    EXPECT_EQ(remote.QuickBreakTierData, "1;2;0.75;0.5");
    EXPECT_EQ(remote.InterstitialAdDelay, 30);
    EXPECT_EQ(Configs::AppConfigs->AdSdkKey, "");
}

}  // namespace

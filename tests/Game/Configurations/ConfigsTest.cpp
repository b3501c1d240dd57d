/*
 * Exercises the configuration layer from its static values up to the component that fills the
 * registry in a running world. Remote fields are set through a field table whose keys must match
 * the shared key list, and LoadConfigs turns JSON assets into the instances that Configs holds.
 * The cases with faulty assets first point the resource root at a temporary folder, then load,
 * then search the log for a problem naming the file and the path inside it. Nearly everything here
 * is static state, so a case must not depend on what an earlier one wrote.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Engine/WorldFixture.h"
#include "Game/Configurations/ConfigsInjector.h"
#include "Game/Configurations/GameConstants.h"
#include "Game/Configurations/RemoteConfigKey.h"
#include "Game/GameTestSupport.h"

using ZarnKit::Configurations::Configs;
using ZarnKit::Configurations::RemoteAppConfig;
using ZarnKit::Configurations::RemoteConfig;
using ZarnKit::Configurations::RemoteConfigKey;

namespace {

class ConfigsTest : public GameTest::GameDataTest {};

TEST_F(ConfigsTest, RemoteConfigHoldsItsBuiltInDefaultsUntilOverwritten) {
    EXPECT_EQ(RemoteConfig::interstitialAdDelay, 30);
    EXPECT_EQ(RemoteConfig::interstitialQuickAdDelay, 30);
    EXPECT_EQ(RemoteConfig::ad_start_level, 1);
    EXPECT_EQ(RemoteConfig::ab_test_group, "local_default");
    EXPECT_TRUE(RemoteConfig::enableAppOpen);
    EXPECT_FALSE(RemoteConfig::enable_no_internet);
    EXPECT_EQ(RemoteConfig::rateus_start_level, 3);
    EXPECT_EQ(RemoteConfig::rateus_level_interval, 3);
    // Reset is only proven because the group was changed to B first; without this write the next
    // check would pass even if Reset did nothing.
    RemoteConfig::ab_test_group = "B";
    RemoteConfig::Reset();
    EXPECT_EQ(RemoteConfig::ab_test_group, "local_default");
    EXPECT_EQ(ZarnKit::Configurations::GameConstants::RC_LocalDefaultGroupName,
              RemoteConfig::ab_test_group);
}

// A new config starts with its own values, and these differ from the remote defaults:
// InterstitialAdDelay goes from 30 to 60 once the loop has applied them.
TEST_F(ConfigsTest, ANewRemoteAppConfigTakesTheRemoteDefaultsOfItsKeyedFields) {
    RemoteAppConfig config;
    EXPECT_EQ(config.metadata_path, "MetaData/metaData.csv");
    EXPECT_EQ(config.QuickBreakTierData, "1;2;0.75;0.5");
    EXPECT_EQ(config.InterstitialAdDelay, 30);
    for (const auto& field : RemoteAppConfig::Fields())
        if (!field.Key.empty()) {
            // Set answers true when the value's type fits the field, so this also checks that each
            // keyed field's default has the type of the member it fills.
            EXPECT_TRUE(config.Set(field, field.RemoteDefault)) << field.Name;
        }
    EXPECT_EQ(config.InterstitialAdDelay, 60);
    EXPECT_EQ(config.QuickBreakTierData, "2;2;0.9;0.5");
    EXPECT_EQ(config.MinLevelToShowAd, 3);
    EXPECT_TRUE(config.EnablePandaFeature);
    EXPECT_FALSE(config.LevelTimer);
    EXPECT_EQ(config.AppOpenAdDelay, 15);                       // no key: keeps the asset value
    EXPECT_FALSE(config.Set(RemoteAppConfig::Fields()[0], 5));  // a string field refuses an int
}

TEST_F(ConfigsTest, RemoteDefaultsFollowTheKeyListAndCoverEveryKey) {
    const auto& defaults = RemoteAppConfig::RemoteDefaults();
    const auto keys = RemoteConfigKey::All();
    // Both lists are walked with one index below, so unequal sizes must stop the test before
    // defaults is read past its end.
    ASSERT_EQ(defaults.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(defaults[i].first, keys[i]);
    // The index is a position in the key list: adding or removing a key before it moves this row.
    // std::get also throws if the value held there is not a bool.
    EXPECT_EQ(std::get<bool>(defaults[28].second), false);  // enable_prop_crate sets no field
    std::set<std::string_view> fieldNames;
    for (const auto& field : RemoteAppConfig::Fields())
        fieldNames.insert(field.Name);
    // The set drops repeated names, so equal sizes mean that no two fields share one.
    EXPECT_EQ(fieldNames.size(), RemoteAppConfig::Fields().size());
}

TEST_F(ConfigsTest, TheStoreKeyHasOneSource) {
    EXPECT_EQ(RemoteConfigKey::EncyptionStringKey(),
              ZarnKit::Database::DatabaseManager::EncyptionStringKey());
    Engine::Settings::Set("EncyptionStringKey", 4242);
    // The setting is written before the manager is reset, so the key read next has to be 4242 and
    // not the value compared above.
    ZarnKit::Database::DatabaseManager::Reset();
    EXPECT_EQ(RemoteConfigKey::EncyptionStringKey(), 4242);
}

TEST_F(ConfigsTest, FillingTwiceKeepsTheSameInstancesAndWhatWasWritten) {
    Configs::LoadConfigs();
    const auto remote = Configs::RemoteAppConfigs;
    const auto game = Configs::GulpaGameConfigs;
    ASSERT_TRUE(remote && game && Configs::AppConfigs && Configs::ViewConfigs);
    // 45 is neither the built-in 30 nor the remote default 60, so a second load that read the
    // asset again or built a new instance would show up.
    remote->InterstitialAdDelay = 45;
    Configs::LoadConfigs();
    EXPECT_EQ(Configs::RemoteAppConfigs, remote);
    EXPECT_EQ(Configs::GulpaGameConfigs, game);
    EXPECT_EQ(Configs::RemoteAppConfigs->InterstitialAdDelay, 45);
}

TEST_F(ConfigsTest, AMissingAssetIsAStartUpErrorNamingItAndLeavesDefaults) {
    GameTest::TempFolder assets;
    assets.Write("Assets/AppConfigs.json", "{}");
    assets.Write("Assets/ViewConfigs.json", "{}");
    // The text breaks off after a readable 12, yet the delay ends up as 30: nothing is taken from
    // a file that does not parse as a whole.
    assets.Write("Assets/RemoteAppConfigs.json", "{\"InterstitialAdDelay\": 12,");  // broken
    Engine::Resources::SetRoot(assets.Path());
    Configs::LoadConfigs();
    EXPECT_TRUE(log.HasProblem({"Assets/GulpaGameConfigs", "missing"}));
    EXPECT_TRUE(log.HasProblem({"RemoteAppConfigs.json:1", "expected valid JSON"}));
    // The registry still gets an instance when the asset cannot be found, so code reading it meets
    // default values and an empty level list, not a null pointer.
    ASSERT_TRUE(Configs::GulpaGameConfigs);
    EXPECT_FLOAT_EQ(Configs::GulpaGameConfigs->HoleDefaultSpeed, 3.f);
    EXPECT_TRUE(Configs::GulpaGameConfigs->LevelData.empty());
    EXPECT_EQ(Configs::RemoteAppConfigs->InterstitialAdDelay, 30);
}

// Each file mixes good and bad entries to show that a fault costs only the value it concerns. The
// text "sixty" leaves the delay at 30, while the tier string beside it is still read.
TEST_F(ConfigsTest, BadValuesAreReportedByPathAndKeepTheirDefaults) {
    GameTest::TempFolder assets;
    assets.Write("Assets/RemoteAppConfigs.json",
                 R"({"InterstitialAdDelay": "sixty", "LevelTimer": false, "AdDelay": 3,
                     "QuickBreakTierData": "3;3;1;1"})");
    assets.Write("Assets/GulpaGameConfigs.json", R"({
        "HoleDefaultSpeed": -2, "MonsterSequenceDelay": 1.5, "ExtraTimeToGiveOnRevive": 10,
        "LevelData": ["Levels/L0", "Levels/Nowhere", "Levels/L0"],
        "LevelCollectables": [{"LevelCollectables": ["Gun", "Bazooka", "Gun"]}]})");
    assets.Write("Levels/L0.json", R"({"Outline": [[-3,-3],[3,-3],[3,3],[-3,3]],
        "Props": [{"Kind": "Gun", "Position": [0,0,1]}, {"Kind": "Mine", "Position": [1,0,1]}]})");
    Engine::Resources::SetRoot(assets.Path());

    const RemoteAppConfig remote = Configs::ReadRemoteAppConfig("Assets/RemoteAppConfigs");
    EXPECT_EQ(remote.InterstitialAdDelay, 30);
    EXPECT_FALSE(remote.LevelTimer);
    EXPECT_EQ(remote.QuickBreakTierData, "3;3;1;1");
    EXPECT_TRUE(log.HasProblem(
        {"Assets/RemoteAppConfigs.json", "/InterstitialAdDelay", "whole number", "\"sixty\""}));
    EXPECT_TRUE(log.HasProblem({"/AdDelay", "unknown key"}));

    // Clearing here keeps problems from the first read from satisfying the checks on the second.
    log.Clear();
    const auto game = Configs::ReadGulpaGameConfig("Assets/GulpaGameConfigs");
    EXPECT_FLOAT_EQ(game.HoleDefaultSpeed, 3.f);
    // 1.5 is refused, not rounded: the result is the default 0, neither 1 nor 2.
    EXPECT_EQ(game.MonsterSequenceDelay, 0);
    EXPECT_EQ(game.ExtraTimeToGiveOnRevive, 10);
    // The middle of the three entries cannot be found, so the list shrinks to two and the second
    // L0 moves from index 1 to index 0's neighbour, which is what the log text about later levels
    // warns of.
    ASSERT_EQ(game.LevelData.size(), 2u);
    EXPECT_EQ(game.LevelData[0].CollectableCount(), 2);
    ASSERT_EQ(game.LevelCollectables.size(), 1u);
    // Of Gun, Bazooka and Gun, the second is no known kind and the third repeats the first, so a
    // single Gun remains.
    EXPECT_EQ(game.LevelCollectables[0].LevelCollectables,
              std::vector<Gulpa::CollectableType>{Gulpa::CollectableType::Gun});
    EXPECT_TRUE(log.HasProblem({"/HoleDefaultSpeed", "-2"}));
    EXPECT_TRUE(log.HasProblem({"/MonsterSequenceDelay", "whole number"}));
    EXPECT_TRUE(log.HasProblem({"Levels/Nowhere", "missing"}));
    EXPECT_TRUE(log.HasProblem({"/LevelData/1", "later levels move up"}));
    EXPECT_TRUE(log.HasProblem({"/LevelCollectables/0/LevelCollectables/1", "\"Bazooka\""}));
    EXPECT_TRUE(log.HasProblem({"/LevelCollectables/0/LevelCollectables/2", "listed twice"}));
    // The level files are checked against the kind lists: L0 contains a Mine, but its entry names
    // only Gun.
    EXPECT_TRUE(log.HasProblem({"not listed", "Mine"}));
}

// Clears the registry before and after each case, so that an instance left by another test cannot
// pass for one the injector made, and the injector's own result does not leak out.
class ConfigsInjectorTest : public EngineTest::WorldTest {
protected:
    ConfigsInjectorTest() { GameTest::ResetGameDataState(); }
    ~ConfigsInjectorTest() override { GameTest::ResetGameDataState(); }
};

TEST_F(ConfigsInjectorTest, FillsTheRegistryOneFrameAfterItsObjectStarts) {
    auto* object = Engine::GameObject::Create("Configs");
    object->AddComponent<ZarnKit::Configurations::ConfigsInjector>();
    world.Step();  // Start: the routine begins its one-frame wait
    // Checking between the two steps pins the delay down: a fill during the first step would fail
    // here, and one later than the second step would fail below.
    EXPECT_FALSE(Configs::GulpaGameConfigs);
    world.Step();
    ASSERT_TRUE(Configs::GulpaGameConfigs);
    EXPECT_FALSE(Configs::GulpaGameConfigs->LevelData.empty());
}

}  // namespace

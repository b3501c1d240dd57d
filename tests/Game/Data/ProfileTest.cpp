/*
 * Pins down the defaults, key names and text formats under which player progress and global
 * preferences are stored. Profile values go through DatabaseManager, which scrambles the keys,
 * while GlobalPrefs and AdsState values lie in Engine::Preferences as plain text under readable
 * keys. Both stores are static, so the fixtures reset them around each test. Changing a key or
 * default here would change what existing saves read back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "Engine/WorldFixture.h"
#include "Game/Data/GlobalPrefs.h"
#include "Game/Data/Profile.h"
#include "Game/GameTestSupport.h"

using Gulpa::AdsState;
using Gulpa::BoosterType;
using Gulpa::CollectableType;
using Gulpa::GlobalPrefs;
using Gulpa::Profile;
using ZarnKit::Database::DatabaseManager;

namespace {

class ProfileTest : public GameTest::GameDataTest {};

constexpr BoosterType kBoosters[] = {BoosterType::Timer, BoosterType::Magnet, BoosterType::Speed,
                                     BoosterType::Size, BoosterType::Power};

TEST_F(ProfileTest, AFreshInstallReadsTheDefaults) {
    EXPECT_EQ(Profile::Level(), 0);
    for (const BoosterType type : kBoosters) {
        EXPECT_EQ(Profile::CurrentBoosterLevel_Get(type), 1);
        EXPECT_FLOAT_EQ(Profile::AppliedBoosterReward_Get(type), 0.f);
    }
    EXPECT_FLOAT_EQ(Profile::Power(), 0.f);
    EXPECT_EQ(Profile::Coins_Get(), 9000);
    EXPECT_EQ(Profile::Gems_Get(), 50);
    EXPECT_FLOAT_EQ(Profile::Highscore(), 0.f);
    EXPECT_EQ(Profile::AttemptsCount_Get(0), 0);
    EXPECT_EQ(Profile::CollectableSkinLevel_Get(CollectableType::GasCan), 0);
    EXPECT_EQ(GlobalPrefs::AppOpenCount(), 0);
    EXPECT_EQ(GlobalPrefs::LastRateUsLevel(), 0);
    EXPECT_EQ(GlobalPrefs::CurrentLevel(), 0);
    EXPECT_EQ(AdsState::CurrentLevelForAds(), 1);
}

TEST_F(ProfileTest, KeysAreTheLiteralStoredNames) {
    // The level comes first because Highscore_Set takes no level: it files the score under the
    // current one, which puts the 3 in HIGHSCORE_LEVEL_3.
    Profile::SetLevel(3);
    Profile::Highscore_Set(120.5f);
    Profile::AttemptsCount_Update(3);
    Profile::CurrentBoosterLevel_Set(BoosterType::Timer, 4);
    Profile::AppliedBoosterReward_Set(BoosterType::Size, 1.2f);
    Profile::SetPower(20.f);
    DatabaseManager::SetInt("COLLECTABLE_GasCan_SKIN", 2);
    DatabaseManager::SetInt("Coins_", 12);
    // The fallback of -1 differs from each value written, so a wrong key can't pass unnoticed.
    EXPECT_EQ(DatabaseManager::GetInt("LEVEL_INDEX_KEY", -1), 3);
    EXPECT_FLOAT_EQ(DatabaseManager::GetFloat("HIGHSCORE_LEVEL_3", -1.f), 120.5f);
    EXPECT_EQ(DatabaseManager::GetInt("LEVEL_3_ATTEMPT_COUNT", -1), 1);
    EXPECT_EQ(DatabaseManager::GetInt("BOOSTER_Timer_LEVEL", -1), 4);
    EXPECT_FLOAT_EQ(DatabaseManager::GetFloat("BOOSTER_Size_REWARD", -1.f), 1.2f);
    EXPECT_FLOAT_EQ(DatabaseManager::GetFloat("POWER_KEY", -1.f), 20.f);
    EXPECT_EQ(Profile::CollectableSkinLevel_Get(CollectableType::GasCan), 2);
    EXPECT_EQ(Profile::Coins_Get(), 12);
    // Scrambled: the plain key is not in the preference store.
    EXPECT_FALSE(Engine::Preferences::HasKey("LEVEL_INDEX_KEY"));
    EXPECT_TRUE(Engine::Preferences::HasKey(DatabaseManager::StoredKey("LEVEL_INDEX_KEY")));
}

TEST_F(ProfileTest, HighscoreFollowsTheCurrentLevel) {
    Profile::SetLevel(5);
    Profile::Highscore_Set(80.f);
    Profile::SetLevel(6);
    // Level 6 has no score of its own yet, so it reads 0 and not the 80 stored for level 5.
    EXPECT_FLOAT_EQ(Profile::Highscore(), 0.f);
    Profile::SetLevel(5);
    EXPECT_FLOAT_EQ(Profile::Highscore(), 80.f);
}

TEST_F(ProfileTest, AttemptCountsArePerLevel) {
    Profile::AttemptsCount_Update(2);
    Profile::AttemptsCount_Update(2);
    EXPECT_EQ(Profile::AttemptsCount_Get(2), 2);
    EXPECT_EQ(Profile::AttemptsCount_Get(1), 0);
    EXPECT_EQ(Profile::AttemptsCount_Get(12), 0);  // "LEVEL_12_..." is not "LEVEL_1_..."
}

TEST_F(ProfileTest, ResetBoosterLevels) {
    for (const BoosterType type : kBoosters) {
        Profile::CurrentBoosterLevel_Set(type, 5);
        Profile::AppliedBoosterReward_Set(type, 7.f);
    }
    Profile::SetPower(30.f);
    // The reset treats the rewards differently: Size goes to 1 and Timer to 0, while Power and
    // Magnet keep their 7. Profile::Power() is a value apart from the Power booster's reward and
    // drops from 30 to 1.
    Profile::ResetBoosterLevels();
    for (const BoosterType type : kBoosters)
        EXPECT_EQ(Profile::CurrentBoosterLevel_Get(type), 1);
    EXPECT_FLOAT_EQ(Profile::AppliedBoosterReward_Get(BoosterType::Size), 1.f);
    EXPECT_FLOAT_EQ(Profile::AppliedBoosterReward_Get(BoosterType::Timer), 0.f);
    EXPECT_FLOAT_EQ(Profile::AppliedBoosterReward_Get(BoosterType::Power), 7.f);
    EXPECT_FLOAT_EQ(Profile::AppliedBoosterReward_Get(BoosterType::Magnet), 7.f);
    EXPECT_FLOAT_EQ(Profile::Power(), 1.f);
}

TEST_F(ProfileTest, GlobalPrefsArePlainAndTolerateBadText) {
    GlobalPrefs::SetAppOpenCount(7);
    GlobalPrefs::SetLastRateUsLevel(9);
    AdsState::SetCurrentLevelForAds(4);
    EXPECT_EQ(Engine::Preferences::GetString("AppOpenCount", std::string_view{}), "7");
    EXPECT_EQ(Engine::Preferences::GetString("LastRateUsLevel", std::string_view{}), "9");
    EXPECT_EQ(Engine::Preferences::GetString("CURRENT_LEVEL_FOR_ADS", std::string_view{}), "4");
    EXPECT_EQ(GlobalPrefs::AppOpenCount(), 7);
    // The key must be spelled exactly like this, since it is the name CurrentLevel() reads.
    Engine::Preferences::SetString("CurrenctLevel", "8");
    EXPECT_EQ(GlobalPrefs::CurrentLevel(), 8);
    // Text that is no number reads as 0 and is logged, so a damaged preference doesn't stop the
    // game.
    Engine::Preferences::SetString("AppOpenCount", "seven");
    EXPECT_EQ(GlobalPrefs::AppOpenCount(), 0);
    EXPECT_TRUE(log.HasProblem({"AppOpenCount", "not an integer"}));
}

// Built on WorldTest because it needs the world's clock, so it has to reset the game data itself
// before and after the test.
class InstallDateTest : public EngineTest::WorldTest {
protected:
    InstallDateTest() { GameTest::ResetGameDataState(); }
    ~InstallDateTest() override { GameTest::ResetGameDataState(); }
};

TEST_F(InstallDateTest, AFreshInstallReadsTheWorldsLocalDate) {
    using namespace std::chrono;
    const auto start = sys_days{year{2027} / June / 15} + hours{12};
    Clock().SetWallStart(start);
    // The expected date goes through localtime_r because the install date is local: noon UTC can
    // already be the next day far to the east. tm_year counts from 1900 and tm_yday from 0, so in
    // UTC 15 June 2027 gives 127 + 1900 and 165 + 1 = 166.
    const std::time_t t = system_clock::to_time_t(start);
    std::tm local{};
    localtime_r(&t, &local);
    EXPECT_EQ(GlobalPrefs::InstallYear(), local.tm_year + 1900);
    EXPECT_EQ(GlobalPrefs::InstallDay(), local.tm_yday + 1);
    // A stored year takes precedence over the clock, which still says 2027.
    Engine::Preferences::SetString("InstallYear", "2024");
    EXPECT_EQ(GlobalPrefs::InstallYear(), 2024);
}

}  // namespace

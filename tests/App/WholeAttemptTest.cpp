// The program's whole loop, headless and on the simulated clock, as a player's session: the
// loading scene, then a won attempt on level index 2 and a lost one on the next level, each from
// the first touch through the boss fight and the reward claim to the next level load. Checks the
// profile, the balances (also after reopening the preference store) and the analytics events.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "App/Autoplay.h"
#include "App/Services.h"
#include "Engine/Input/Input.h"
#include "Engine/Loop/World.h"
#include "Engine/Prefs/Preferences.h"
#include "Engine/Random/Random.h"
#include "Game/Data/GlobalPrefs.h"
#include "Game/Data/Profile.h"
#include "Game/GameTestSupport.h"
#include "Kit/Currency/CurrencyManager.h"

namespace {

using Gulpa::BoosterType;
using Gulpa::Currency;
using Gulpa::Profile;
using ZarnKit::Currency::CurrencyManager;

class WholeAttemptTest : public ::testing::Test {
protected:
    WholeAttemptTest() {
        GameTest::ResetGameDataState();
        Engine::Paths::SetDataDir(dataDir.Path());
        Engine::Preferences::OpenPersistent(dataDir.Path());
        Engine::Random::InitState(7);
        Engine::Input::Reset();
        Engine::Input::Install(world);
    }
    ~WholeAttemptTest() override {
        Engine::Input::Reset();
        GameTest::ResetGameDataState();
    }

    static Gulpa::App::AttemptResult Play(bool steer) {
        Gulpa::App::AutoplayOptions options;
        options.Attempts = 1;
        options.Steer = steer;
        options.MaxAttemptSeconds = 400.0;
        const auto results = Gulpa::App::RunAutoplay(options);
        EXPECT_EQ(results.size(), 1u);
        return results.empty() ? Gulpa::App::AttemptResult{} : results[0];
    }
    static int Coins() { return static_cast<int>(CurrencyManager::GetCurrency(Currency::Coins)); }
    static int Gems() { return static_cast<int>(CurrencyManager::GetCurrency(Currency::Gems)); }

    // How often each design event of the product analytics log was sent.
    std::map<std::string, int> DesignEvents() const {
        std::map<std::string, int> counts;
        std::ifstream in(dataDir.Path() / "logs" / "product-analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            const auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.value("call", "") == "design")
                ++counts[j.value("name", "")];
        }
        return counts;
    }

    GameTest::TempFolder dataDir;
    Engine::World world;
};

TEST_F(WholeAttemptTest, AWonAndALostAttemptEndWhereThePlayerExpects) {
    Profile::SetLevel(2);
    Gulpa::GlobalPrefs::SetLastRateUsLevel(30000);  // no rate prompt in the way
    CurrencyManager::AddCurrency(Currency::Coins, 500, false);
    Gulpa::App::StartGame();

    // Won: the level advances, two gems, the claimed coins, every booster back to level 1.
    int coins = Coins();
    int gems = Gems();
    const auto won = Play(true);
    SCOPED_TRACE(Gulpa::App::ToJson(won));
    EXPECT_EQ(won.Level, 2);
    EXPECT_EQ(won.Outcome, "won");
    EXPECT_TRUE(won.Advanced);
    EXPECT_TRUE(won.Fight.starts_with("killed")) << won.Fight;
    ASSERT_FALSE(won.Boosters.empty()) << "500 coins buy a booster";
    EXPECT_EQ(won.Boosters.front(), "TimeBooster") << "the cheapest one";
    EXPECT_EQ(Profile::Level(), 3);
    EXPECT_EQ(won.Gems, 2);
    EXPECT_EQ(Gems(), gems + 2);
    EXPECT_GT(won.Coins, 0);
    EXPECT_EQ(Coins(), coins + won.Coins - 30) << "the time booster's first level costs 30";
    for (BoosterType type : {BoosterType::Timer, BoosterType::Size, BoosterType::Power})
        EXPECT_EQ(Profile::CurrentBoosterLevel_Get(type), 1) << "reset after a won level";

    // Lost: the clock runs out (after the revive), the boss attacks, the level stays and counts
    // the attempt, no gems; the booster bought before it keeps its level.
    coins = Coins();
    gems = Gems();
    const auto lost = Play(false);
    SCOPED_TRACE(Gulpa::App::ToJson(lost));
    EXPECT_EQ(lost.Level, 3);
    EXPECT_EQ(lost.Outcome, "lost");
    EXPECT_FALSE(lost.Advanced);
    EXPECT_TRUE(lost.Fight.starts_with("attack")) << lost.Fight;
    EXPECT_EQ(Profile::Level(), 3);
    EXPECT_EQ(Profile::AttemptsCount_Get(3), 1);
    EXPECT_EQ(lost.Gems, 0);
    EXPECT_EQ(Gems(), gems);
    EXPECT_EQ(Coins(), coins + lost.Coins - 30);
    EXPECT_EQ(Profile::CurrentBoosterLevel_Get(BoosterType::Timer), 2) << "kept after a loss";

    Gulpa::App::StopServices();
    const auto events = DesignEvents();
    EXPECT_EQ(events.count("level_started") ? events.at("level_started") : 0, 3)
        << "level 2, level 3, level 3 again";
    EXPECT_EQ(events.count("level_completed") ? events.at("level_completed") : 0, 1);
    EXPECT_EQ(events.count("level_failed") ? events.at("level_failed") : 0, 1);
    EXPECT_EQ(events.count("level_boss_killed") ? events.at("level_boss_killed") : 0, 1);
    EXPECT_EQ(events.count("boost_time_used") ? events.at("boost_time_used") : 0, 2);

    // What was stored survives the program: reopen the store and read it back.
    const int storedCoins = Coins();
    const int storedGems = Gems();
    Engine::Preferences::Reset();
    ZarnKit::Currency::CurrencyManager::Reset();
    ASSERT_TRUE(Engine::Preferences::OpenPersistent(dataDir.Path()));
    EXPECT_EQ(Coins(), storedCoins);
    EXPECT_EQ(Gems(), storedGems);
    EXPECT_EQ(Profile::Level(), 3);
}

}  // namespace

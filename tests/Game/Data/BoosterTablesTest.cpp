/*
 * Checks how booster rows are stored and read back through static tables. Permanent boosters
 * collect their rows as levels counted from 1, while temporary boosters keep one row per type. A
 * lookup that finds nothing still returns a row and reports the problem in the log. The expected
 * counts hold only if the tables are empty when a case begins.
 */
#include <gtest/gtest.h>

#include "Game/Data/BoosterTables.h"
#include "Game/GameTestSupport.h"

using Gulpa::Booster_DataModel;
using Gulpa::BoosterCostType;
using Gulpa::BoosterTables;
using Gulpa::BoosterType;
using Gulpa::TempBooster_DataModel;
using Gulpa::TempBoosterType;

namespace {

class BoosterTablesTest : public GameTest::GameDataTest {};

TEST_F(BoosterTablesTest, RowsBecomeLevelsInTheOrderAdded) {
    const Booster_DataModel a(BoosterCostType::CoinBased, 30, 5.f);
    const Booster_DataModel b(BoosterCostType::GemBased, 3, 10.f);
    const Booster_DataModel c(BoosterCostType::CoinBased, -1, 10.f);
    for (const auto& row : {a, b, c})
        BoosterTables::AddBoosterData(BoosterType::Timer, row);
    // A row for another type must not add to Timer's count, which stays at 3.
    BoosterTables::AddBoosterData(BoosterType::Size, b);
    EXPECT_EQ(BoosterTables::GetBoosterData(BoosterType::Timer, 1), a);
    EXPECT_EQ(BoosterTables::GetBoosterData(BoosterType::Timer, 3), c);
    EXPECT_EQ(BoosterTables::GetNoLevels(BoosterType::Timer), 3);
    EXPECT_EQ(BoosterTables::GetNoLevels(BoosterType::Size), 1);
    EXPECT_EQ(BoosterTables::GetNoLevels(BoosterType::Power), 0);
}

TEST_F(BoosterTablesTest, ALevelOutsideTheTableIsReportedAndCannotBeBought) {
    BoosterTables::AddBoosterData(BoosterType::Timer, {BoosterCostType::CoinBased, 30, 5.f});
    // With one Timer row, level 0 lies below the first level and level 2 just past the last; Power
    // has no rows, so even level 1 is outside.
    for (const auto& [type, level] : std::vector<std::pair<BoosterType, int>>{
             {BoosterType::Timer, 0}, {BoosterType::Timer, 2}, {BoosterType::Power, 1}}) {
        SCOPED_TRACE(level);
        // Each pass has to produce its own report, not find the one from the pass before.
        log.Clear();
        EXPECT_EQ(BoosterTables::GetBoosterData(type, level).Cost, -1);
        EXPECT_TRUE(log.HasProblem({Gulpa::ToString(type), "no level " + std::to_string(level)}));
    }
}

TEST_F(BoosterTablesTest, ALaterTemporaryRowReplacesTheEarlierOne) {
    BoosterTables::AddTempBoosterData({TempBoosterType::ExtraTime, BoosterCostType::AdBased, 10.f});
    BoosterTables::AddTempBoosterData({TempBoosterType::ExtraTime, BoosterCostType::AdBased, 15.f});
    EXPECT_FLOAT_EQ(BoosterTables::GetTempBoosterData(TempBoosterType::ExtraTime).Reward, 15.f);
    // The count stays at 1 because the type is the key: the row with reward 15 took the place of
    // the one with 10.
    EXPECT_EQ(BoosterTables::Dictionary_TempBoosterDataList().size(), 1u);

    const TempBooster_DataModel missing = BoosterTables::GetTempBoosterData(TempBoosterType::Speed);
    EXPECT_EQ(missing.TempBoosterType, TempBoosterType::Speed);
    EXPECT_FLOAT_EQ(missing.Reward, 0.f);
    EXPECT_TRUE(log.HasProblem({"Speed", "no row"}));
}

}  // namespace

/*
 * Taps the older speed and magnet widgets, which raise the stored level without touching the
 * currency manager's balances. The widgets are built by the shared helper and shown by hand, with
 * no controller or loading event, and results are read from the traffic, the profile and the
 * texts.
 */
#include <gtest/gtest.h>

#include "Game/Boosters/BoosterTestSupport.h"
#include "Game/Boosters/MagnetBooster.h"
#include "Game/Boosters/SpeedBooster.h"

using namespace BoosterTest;
using ::testing::ElementsAre;

namespace {

using LegacyBoosterTest = BoosterWorldTest;

// The older widgets pay against the profile's fixed coin count (9000) and take nothing.
TEST_F(LegacyBoosterTest, TheSpeedWidgetRaisesItsLevelWithoutTakingCurrency) {
    auto* speed = MakeWidget<Gulpa::SpeedBooster>("SpeedBooster");
    speed->GetGameObject().SetActive(true);
    RunFrames(1);
    EXPECT_EQ(speed->boosterInfoText->GetText(), "Speed LVL.1");
    EXPECT_EQ(speed->boosterRewardText->GetText(), "x1.1");

    log.Clear();
    speed->OnTap();
    // The text offered x1.1 from row 1, but the event carries 1.3, the value of row 2.
    EXPECT_THAT(traffic.Take(), ElementsAre("speed 1.3 rel"));  // applied after the raise
    EXPECT_EQ(LevelOf(BoosterType::Speed), 2);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(speed->boosterInfoText->GetText(), "Speed LVL.2");
    const auto lines = Logged();
    EXPECT_EQ(lines.front(), "Speed Booster Pressed");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Coins left :9000"), lines.end());

    speed->OnTap();  // a gem row, compared with the coin count too
    // Row 3 repeats 1.3, so the event looks the same although the level rose again.
    EXPECT_THAT(traffic.Take(), ElementsAre("speed 1.3 rel"));
    EXPECT_EQ(LevelOf(BoosterType::Speed), 3);
    EXPECT_EQ(Gems(), 0);
}

TEST_F(LegacyBoosterTest, TheMagnetWidgetRefreshesOnlyWhenInitialised) {
    auto* magnet = MakeWidget<Gulpa::MagnetBooster>("MagnetBooster");
    magnet->GetGameObject().SetActive(true);
    RunFrames(1);
    // Showing the widget and running a frame leaves its text empty; Initialize_Booster fills it.
    EXPECT_EQ(magnet->boosterInfoText->GetText(), "");
    magnet->Initialize_Booster();
    EXPECT_EQ(magnet->boosterInfoText->GetText(), "Magnet LVL.1");
    magnet->OnTap();
    EXPECT_THAT(traffic.Take(), ElementsAre("magnet"));
    EXPECT_EQ(LevelOf(BoosterType::Magnet), 2);
    EXPECT_THAT(Analytics(), ::testing::IsEmpty());
}

}  // namespace

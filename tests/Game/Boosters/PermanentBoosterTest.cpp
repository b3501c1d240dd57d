/*
 * Follows the time, size and power widgets through loading, buying, advertisement grants, hiding
 * and reaching the top level. A test sets balances and stored levels first, then calls Load,
 * because the widgets refresh their texts and badge from that state when the loading event fires.
 * Taps go through the buy button and advertisement rewards through RewardAction; both raise the
 * level, but just the tap takes currency and sends analytics. The order of entries in the traffic
 * stream is part of what is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Game/Boosters/BoosterTestSupport.h"

using namespace BoosterTest;
using Gulpa::BoosterController;
using Gulpa::Profile;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The time, size and power widgets with their controller, on level index 2 (attempt count 1).
class PermanentBoosterTest : public BoosterWorldTest {
protected:
    // Level 2 and one attempt are the two numbers that end the analytics lines, as in
    // "boost_time_used 2 1".
    PermanentBoosterTest() {
        controller->timeBooster = time;
        controller->sizeBooster = size;
        controller->powerBooster = power;
        Profile::SetLevel(2);
        Profile::AttemptsCount_Update(2);
    }

    // A level has loaded: the widgets show and refresh; the traffic and log start afresh.
    void Load() {
        ZarnKit::Events::EventManager::DoFireGameLoadingCompleteEvent();
        traffic.Take();
        log.Clear();
    }
    // Matches a whole log line, not a part of one.
    bool Contains(const std::string& line) const {
        const auto lines = Logged();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    Gulpa::TimeBooster* time = MakeWidget<Gulpa::TimeBooster>("TimeBooster");
    Gulpa::SizeBooster* size = MakeWidget<Gulpa::SizeBooster>("SizeBooster");
    Gulpa::PowerBooster* power = MakeWidget<Gulpa::PowerBooster>("PowerBooster");
    BoosterController* controller =
        Engine::GameObject::Create("BoosterController")->AddComponent<BoosterController>();
};

TEST_F(PermanentBoosterTest, ALoadShowsTheWidgetsWithTheirLevelRewardAndPrice) {
    // Above the three first prices of 30, 40 and 35, so no badge should come up.
    SetBalance(Currency::Coins, 100);
    Load();
    struct Case {
        Gulpa::UpgradableBooster* widget;
        const char* info;
        const char* reward;
        const char* cost;
    };
    for (const Case& c :
         {Case{time, "Timer LVL.1", "+5s", "30"}, Case{size, "Size LVL.1", "x1.1", "40"},
          Case{power, "Power LVL.1", "x10", "35"}}) {
        SCOPED_TRACE(c.info);
        EXPECT_TRUE(c.widget->GetGameObject().ActiveSelf());
        EXPECT_EQ(c.widget->boosterInfoText->GetText(), c.info);
        EXPECT_EQ(c.widget->boosterRewardText->GetText(), c.reward);
        EXPECT_EQ(c.widget->boosterCostText->GetText(), c.cost);
        EXPECT_FALSE(c.widget->adDisplay->ActiveSelf()) << "the coins exceed the price";
    }
}

TEST_F(PermanentBoosterTest, PlayHidesTheWidgetsAndTheNextLoadShowsThemAgain) {
    Load();
    ZarnKit::Events::EventManager::DoFireStartGameEvent();
    // Play hides the holder inside the widget, not the widget object, and the next load brings the
    // holder back.
    for (auto* w : std::initializer_list<Gulpa::BoosterBase*>{time, size, power})
        EXPECT_FALSE(w->boosterHolder->ActiveSelf());
    time->boosterBtnTap->Click();  // a hidden widget buys nothing
    EXPECT_EQ(LevelOf(BoosterType::Timer), 1);
    Load();
    for (auto* w : std::initializer_list<Gulpa::BoosterBase*>{time, size, power})
        EXPECT_TRUE(w->boosterHolder->ActiveSelf());
}

TEST_F(PermanentBoosterTest, AWidgetShownAgainPollsForAnAdvertisementWhenShortOfCoins) {
    SetBalance(Currency::Coins, 1000);
    Load();
    // Lets the widgets run for a while with enough coins before they are hidden, so that the later
    // shortage meets widgets that have already been started.
    RunFrames(5);
    Profile::SetLevel(0);
    Load();  // the tutorial level hides the widgets
    SetBalance(Currency::Coins, 0);
    Profile::SetLevel(2);
    Load();
    ASSERT_TRUE(time->adDisplay->ActiveInHierarchy());
    ASSERT_TRUE(time->adBoosterBtn->ShowsAvailable());
    // 60 frames are 1.2 s, enough for one poll to come due and clear the available look.
    RunFrames(60);  // its one-second poll finds no advertisement loaded
    EXPECT_FALSE(time->adBoosterBtn->ShowsAvailable());
    EXPECT_THAT(log.Problems(), IsEmpty());
}

TEST_F(PermanentBoosterTest, CoinsEqualToThePriceBuyTheLevel) {
    // Exactly the price of the first timer row; the comparison must accept equality.
    SetBalance(Currency::Coins, 30);
    Load();
    time->boosterBtnTap->Click();

    // The effect is applied before the currency changes, and the tap update comes last.
    EXPECT_THAT(traffic.Take(),
                ElementsAre("sound Booster_Time", "time 5", "currency Coins", "tapupdate"));
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(LevelOf(BoosterType::Timer), 2);
    EXPECT_FLOAT_EQ(TimeBonus(), 5.f);
    EXPECT_THAT(Analytics(), ElementsAre("boost_time_used 2 1"));
    // The "{0}" is literal text in the logged line, with the flag's value appended after it.
    EXPECT_EQ(Logged().front(), "Timmer Booster Pressed \n isMax = {0}False");
    // The logged 9000 is not the balance, which is 0 by now.
    for (const char* line : {"CoinBased", "Purchasable", "Coins left :9000"})
        EXPECT_TRUE(Contains(line)) << line;
    // The texts already describe the next row: 10 s for 3 gems.
    EXPECT_EQ(time->boosterInfoText->GetText(), "Timer LVL.2");
    EXPECT_EQ(time->boosterRewardText->GetText(), "+10s");
    EXPECT_EQ(time->boosterCostText->GetText(), "3");
    // The payment flags are cleared once the purchase is done, so they cannot carry over into the
    // next tap.
    EXPECT_FALSE(time->isCoinBased || time->isGemBased || time->isAdBased);
}

TEST_F(PermanentBoosterTest, TooFewCoinsBuyNothing) {
    // One coin below the price.
    SetBalance(Currency::Coins, 29);
    Load();
    time->boosterBtnTap->Click();
    EXPECT_THAT(traffic.Take(), IsEmpty());
    EXPECT_EQ(Coins(), 29);
    EXPECT_EQ(LevelOf(BoosterType::Timer), 1);
    EXPECT_FLOAT_EQ(TimeBonus(), 0.f);
    // The log stops after the press itself; no purchase line follows.
    EXPECT_THAT(Logged(), ElementsAre("Timmer Booster Pressed \n isMax = {0}False"));
}

TEST_F(PermanentBoosterTest, TheBadgeShowsBelowThePriceHidesAboveItAndStaysOnEquality) {
    struct Case {
        double coins;
        bool shownBefore;
        bool shownAfter;
    };
    // Price 30: 29 raises the badge and 31 lowers it, while 30 leaves it as it was, which is why
    // equality is tried from both states.
    for (const Case& c : {Case{29, false, true}, Case{31, true, false}, Case{30, false, false},
                          Case{30, true, true}}) {
        SCOPED_TRACE(c.coins);
        SetBalance(Currency::Coins, c.coins);
        Load();
        // Set after Load, because loading runs the badge logic too and would overwrite the
        // starting state.
        time->adDisplay->SetActive(c.shownBefore);
        time->AdBadgeCheck();
        EXPECT_EQ(time->adDisplay->ActiveSelf(), c.shownAfter);
        // Equality has no polling check, as that case leaves things alone.
        if (c.coins < 30) {
            EXPECT_TRUE(time->adBoosterBtn->ShouldUpdate()) << "it polls for an advertisement";
        } else if (c.coins > 30) {
            EXPECT_FALSE(time->adBoosterBtn->ShouldUpdate());
            EXPECT_TRUE(time->adBoosterBtn->ShowsAvailable());
        }
    }
}

TEST_F(PermanentBoosterTest, AGemRowIsPaidWithGemsAndNeverGrantedForCoins) {
    Profile::CurrentBoosterLevel_Set(BoosterType::Timer, 2);  // the gem row: 3 gems for +10 s
    // Far above the number 3 in the row, so a price compared with coins instead of gems would let
    // the purchase through.
    SetBalance(Currency::Coins, 9000);
    SetBalance(Currency::Gems, 2);
    Load();
    // Several taps, because a bonus that builds up without payment would grow with the repeats.
    for (int tap = 0; tap < 3; ++tap)
        time->boosterBtnTap->Click();
    EXPECT_THAT(traffic.Take(), IsEmpty());
    EXPECT_EQ(LevelOf(BoosterType::Timer), 2);
    EXPECT_FLOAT_EQ(TimeBonus(), 0.f) << "taps without the gems must not add free time";
    EXPECT_EQ(Coins(), 9000);
    EXPECT_EQ(Gems(), 2);
    EXPECT_THAT(Analytics(), IsEmpty());
    const auto lines = Logged();
    ASSERT_GE(lines.size(), 2u);
    // Checks the first two lines, since the later taps add lines of their own.
    EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.begin() + 2),
                ElementsAre("Timmer Booster Pressed \n isMax = {0}False", "Not Purchasable"));

    // Equal to the price, which is enough for gems as it is for coins.
    SetBalance(Currency::Gems, 3);
    log.Clear();
    time->boosterBtnTap->Click();
    EXPECT_THAT(traffic.Take(),
                ElementsAre("sound Booster_Time", "time 10", "currency Gems", "tapupdate"));
    EXPECT_EQ(Gems(), 0);
    EXPECT_EQ(Coins(), 9000);
    EXPECT_EQ(LevelOf(BoosterType::Timer), 3);
    EXPECT_FLOAT_EQ(TimeBonus(), 10.f);
    EXPECT_TRUE(Contains("GemBased"));
    // As with coins, the logged number differs from the real balance, which is 0 here.
    EXPECT_TRUE(Contains("Gems left :50"));
}

TEST_F(PermanentBoosterTest, TheLastPurchaseShowsMaxAndLaterTapsDoNothing) {
    // The gem row of the size table: 4 gems for 1.4, with the top row next.
    Profile::CurrentBoosterLevel_Set(BoosterType::Size, 2);
    SetBalance(Currency::Coins, 0);  // the badge is up: the coins do not reach the price
    SetBalance(Currency::Gems, 4);
    Load();
    ASSERT_TRUE(size->adDisplay->ActiveSelf());
    size->boosterBtnTap->Click();
    // The camera event carries the level paid from, 2 here, while the stored level becomes 3.
    EXPECT_THAT(traffic.Take(), ElementsAre("sound Booster_Size", "size 1.4 rel",
                                            "boostercam 2 anim", "currency Gems", "tapupdate"));
    EXPECT_TRUE(size->isMax);
    EXPECT_EQ(size->boosterCostText->GetText(), "MAX");
    // At the top row the badge goes down even though the coins are still 0.
    EXPECT_FALSE(size->adDisplay->ActiveSelf());

    // Plenty of gems, so a lack of money cannot be what stops the next tap.
    SetBalance(Currency::Gems, 100);
    log.Clear();
    size->boosterBtnTap->Click();
    // The advertisement path has to respect the top level as well as the buy button does.
    size->adBoosterBtn->RewardAction.Invoke();
    EXPECT_THAT(traffic.Take(), IsEmpty());
    EXPECT_EQ(LevelOf(BoosterType::Size), 3);
    EXPECT_EQ(Gems(), 100);
    // Two attempts leave a single line, and nothing about a purchase.
    EXPECT_THAT(Logged(), ElementsAre("Size Booster Pressed"));
}

TEST_F(PermanentBoosterTest, ATapAppliesEachBoosterWithItsEventsStoredValueAndAnalytics) {
    SetBalance(Currency::Coins, 1000);
    Load();
    size->boosterBtnTap->Click();
    EXPECT_THAT(traffic.Take(), ElementsAre("sound Booster_Size", "size 1.1 rel",
                                            "boostercam 1 anim", "currency Coins", "tapupdate"));
    // Row 2 now supplies the reward text, while the event above carried the 1.1 of the row just
    // paid.
    EXPECT_EQ(size->boosterRewardText->GetText(), "x1.4");
    power->boosterBtnTap->Click();
    EXPECT_THAT(traffic.Take(),
                ElementsAre("sound Booster_Power", "power 10", "currency Coins", "tapupdate"));
    EXPECT_FLOAT_EQ(Profile::Power(), 10.f);
    EXPECT_EQ(Coins(), 1000 - 40 - 35);
    EXPECT_EQ(LevelOf(BoosterType::Size), 2);
    EXPECT_EQ(LevelOf(BoosterType::Power), 2);
    // Size and power purchases must not leak into the stored time bonus.
    EXPECT_FLOAT_EQ(TimeBonus(), 0.f);
    EXPECT_THAT(Analytics(), ElementsAre("boost_size_used 2 1", "boost_power_used 2 1"));
    EXPECT_TRUE(Contains("Size Booster Pressed"));
    EXPECT_TRUE(Contains("Power Booster Pressed"));
}

TEST_F(PermanentBoosterTest, TheAdvertisementGrantsTheLevelForFree) {
    // Below the three prices, so the badges that carry the advertisement button are up.
    SetBalance(Currency::Coins, 0);
    Load();
    for (auto* w : std::initializer_list<Gulpa::UpgradableBooster*>{time, size, power})
        ASSERT_TRUE(w->adDisplay->ActiveSelf());
    // Invokes the reward directly, as if an advertisement had been watched. The stream matches a
    // purchase except for the missing "currency" entry.
    time->adBoosterBtn->RewardAction.Invoke();
    EXPECT_THAT(traffic.Take(), ElementsAre("sound Booster_Time", "time 5", "tapupdate"));
    size->adBoosterBtn->RewardAction.Invoke();
    EXPECT_THAT(traffic.Take(), ElementsAre("sound Booster_Size", "size 1.1 rel",
                                            "boostercam 1 anim", "tapupdate"));
    power->adBoosterBtn->RewardAction.Invoke();
    EXPECT_THAT(traffic.Take(), ElementsAre("sound Booster_Power", "power 10", "tapupdate"));

    EXPECT_FLOAT_EQ(TimeBonus(), 5.f);
    EXPECT_FLOAT_EQ(Profile::Power(), 10.f);
    for (BoosterType type : {BoosterType::Timer, BoosterType::Size, BoosterType::Power})
        EXPECT_EQ(LevelOf(type), 2);
    EXPECT_EQ(Coins(), 0);
    // Advertisement grants send none of the design events that purchases send.
    EXPECT_THAT(Analytics(), IsEmpty());
    EXPECT_EQ(time->boosterInfoText->GetText(), "Timer LVL.2");
}

TEST_F(PermanentBoosterTest, TheAdvertisementAtTheTopRowDoesNothing) {
    // Level 3 is the timer's top row, whose reward of 10 s must not be handed out.
    Profile::CurrentBoosterLevel_Set(BoosterType::Timer, 3);
    Load();
    time->adBoosterBtn->RewardAction.Invoke();
    EXPECT_THAT(traffic.Take(), IsEmpty());
    EXPECT_EQ(LevelOf(BoosterType::Timer), 3);
    EXPECT_FLOAT_EQ(TimeBonus(), 0.f);
    EXPECT_EQ(time->boosterCostText->GetText(), "MAX");
}

TEST_F(PermanentBoosterTest, AHiddenWidgetLetsGoOfItsButtons) {
    // Enough for a purchase, so an empty stream shows that the listeners are gone, not that money
    // was short.
    SetBalance(Currency::Coins, 1000);
    Load();
    time->GetGameObject().SetActive(false);
    time->adBoosterBtn->RewardAction.Invoke();
    time->boosterBtnTap->Click();
    EXPECT_THAT(traffic.Take(), IsEmpty());
    // Hiding the widget object has to clear both hooks: a reward or tap arriving later would
    // otherwise change the level behind a hidden widget.
    EXPECT_TRUE(time->adBoosterBtn->RewardAction.Empty());
    EXPECT_EQ(time->boosterBtnTap->OnClick().ListenerCount(), 0u);
}

TEST_F(PermanentBoosterTest, ATableWithoutATopRowIsReportedOnceAndEndsAtMax) {
    // Clears the tables and leaves a single timer row, so level 2 has no row to read.
    BoosterController::ClearBoosterData();
    BoosterController::AddBoosterData(BoosterType::Timer, {BoosterCostType::CoinBased, 30, 5.f});
    SetBalance(Currency::Coins, 1000);
    // Fired directly instead of through Load, with the log cleared below, so the errors counted
    // come from the taps and the second load.
    ZarnKit::Events::EventManager::DoFireGameLoadingCompleteEvent();
    log.Clear();
    // The first tap buys for 30, giving 1000 - 30 = 970; the other two meet the missing row and
    // must not charge.
    for (int tap = 0; tap < 3; ++tap)
        time->boosterBtnTap->Click();
    // A second refresh at the missing row must not repeat the report.
    ZarnKit::Events::EventManager::DoFireGameLoadingCompleteEvent();

    EXPECT_EQ(LevelOf(BoosterType::Timer), 2);
    EXPECT_EQ(Coins(), 970);
    EXPECT_EQ(time->boosterCostText->GetText(), "MAX");
    std::vector<std::string> errors;
    // Size and power have no rows at all now, so the errors are narrowed to those that name the
    // timer.
    for (const std::string& e : log.Errors())
        if (e.find("'Timer'") != std::string::npos)
            errors.push_back(e);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("does not end with a top row"), std::string::npos) << errors[0];
}

}  // namespace

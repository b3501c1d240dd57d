// The attempt reward panel with its multiplier dial and coin flight: the texts and the gems
// credited at opening, the zones under the swinging needle, the claims with and without the
// advertisement (at most one per showing), the game-completed event 2 s of real time after the
// claim, and the coins that fly, count the counter up and never outlive the panel.
#include <gtest/gtest.h>

#include <filesystem>

#include "Engine/Prefs/Preferences.h"
#include "Kit/Database/DatabaseManager.h"
#include "UI/AttemptRewardUi.h"
#include "UI/PanelTestSupport.h"
#include "UI/UiController.h"

using Gulpa::AttemptRewardUi;
using Gulpa::Currency;
using ZarnKit::Currency::CurrencyManager;

namespace {

// Builds a reward panel, a dial, a coin counter and a coin flight by hand and drives them through
// a simulated world. A test opens the panel through Open, lets simulated time pass, claims by a
// button or a direct call, and then reads the stored balances, the texts, the needle and the
// flying coins. The UiController links the panel to the flight, so it has to know both before a
// panel is shown. Balances live in the static CurrencyManager, so cases looped inside one test add
// up, and such tests compare against a running sum or an earlier balance.
class AttemptRewardUiTest : public PanelTest::PanelWorldTest {
protected:
    AttemptRewardUiTest() {
        CreateAds();
        network->rewardedLoaded = true;
        Engine::GameObject* panelObject = Engine::GameObject::Create("Reward", canvas);
        panelObject->AddComponent<Engine::RectTransform>()->Stretch();
        // Inactive while its components and references are wired, so the panel stays closed until
        // a test shows it.
        panelObject->SetActive(false);
        refs = panelObject->AddComponent<Gulpa::AttemptRewardUiRefs>();
        panel = panelObject->AddComponent<AttemptRewardUi>();
        panel->AttemptUi = refs;
        Engine::Transform* p = &panelObject->GetTransform();
        auto text = [&](const char* name) {
            return Engine::GameObject::Create(name, p)->AddComponent<Engine::Text>();
        };
        refs->BaseCoinRewardText = text("Base");
        refs->DamageProgressText = text("Progress");
        refs->ExtraCoinRewardText = text("Extra");
        refs->GemRewardText = text("Gems");
        refs->RewardGemsView = Engine::GameObject::Create("GemsLine", p);
        spinner =
            Engine::GameObject::Create("Spinner", p)->AddComponent<Gulpa::MultiplierSpinnerView>();
        spinner->NeedleT =
            &Engine::GameObject::Create("Needle", &spinner->GetTransform())->GetTransform();
        spinner->RewardText = text("Multiplied");
        // Six descending bounds enclose five zones, one for each multiplier: above 330 up to 360
        // gives 2, above 290 up to 330 gives 3, and so on down to 6.
        spinner->SpinZones = {360.f, 330.f, 290.f, 250.f, 210.f, 190.f};
        spinner->Multipliers = {2, 3, 5, 4, 6};
        spinner->RvBtn = MakeAdButton(p, "multiplier");
        spinner->RvBtn->GetComponent<Engine::RectTransform>()->SetAnchoredPosition({0.f, 300.f});
        refs->MultiplierView = spinner;
        refs->ClaimRewardBtn_NoAd = MakePopInButton("ClaimHolder", p);
        refs->ClaimRewardBtn_NoAd->GetGameObject().AddComponent<Engine::Image>();

        Engine::GameObject* coinsObject = Engine::GameObject::Create("Coins", canvas);
        coinsObject->AddComponent<Engine::RectTransform>();
        coinView = coinsObject->AddComponent<Gulpa::CurrencyView>();
        coinsObject->GetComponent<Engine::RectTransform>()->SetAnchoredPosition({-400.f, 700.f});
        coinView->ViewText = coinsObject->AddComponent<Engine::Text>();
        // The counter must not catch a tap that is meant for a button.
        coinView->ViewText->SetRaycastTarget(false);

        Engine::GameObject* flight = Engine::GameObject::Create("Flight", canvas);
        flight->AddComponent<Engine::RectTransform>()->Stretch();
        anim = flight->AddComponent<Gulpa::RewardAnimatorView>();
        anim->CoinView = coinView;
        anim->CoinIconPrefab = {
            "Coin", [](Engine::GameObject& root) { root.AddComponent<Engine::RectTransform>(); }};
        // The two points become the first children of the flight object. FlyingCoins and the
        // lookup of child 2 rely on this, so another fixed child here would break both.
        anim->AnimStartPoint = Point("Start", {0.f, 0.f});
        anim->AnimEndPoint = Point("End", {-400.f, 700.f});
        anim->ExpandRadiusMax = 100.f;

        ui = Engine::GameObject::Create("Ui")->AddComponent<Gulpa::UiController>();
        ui->AttemptRewardUi = panel;
        ui->RewardAnimUi = anim;
        world.Step();
    }

    Engine::RectTransform* Point(const char* name, Engine::Vector2 at) {
        auto* rect = Engine::GameObject::Create(name, &anim->GetTransform())
                         ->AddComponent<Engine::RectTransform>();
        rect->SetAnchoredPosition(at);
        return rect;
    }
    // The base reward of 25 is shown but not paid by a claim: the tests expect the extra coins
    // alone, times the multiplier when the advertisement was watched.
    void Open(int extraCoins = 40, int gems = 0, float progress = 0.4f) {
        panel->Show(25, extraCoins, gems, progress, *ui);
    }
    static double Coins() { return CurrencyManager::GetCurrency(Currency::Coins); }
    static double Gems() { return CurrencyManager::GetCurrency(Currency::Gems); }
    std::size_t FlyingCoins() const {
        // The result is unsigned, so both points must exist before this is called; with fewer than
        // two children it would wrap to a huge number.
        return anim->GetTransform().ChildCount() - 2;  // minus the two points
    }
    // True while at least one of the two claim buttons can be pressed, so a false result means
    // that both are locked.
    bool ClaimPossible() const {
        return spinner->RvBtn->AdButton->Interactable() ||
               refs->ClaimRewardBtn_NoAd->Interactable();
    }
    float NeedleAngleAfter(double seconds) {
        world.RunFor(seconds);
        return spinner->NeedleAngle();
    }

    Gulpa::AttemptRewardUiRefs* refs = nullptr;
    AttemptRewardUi* panel = nullptr;
    Gulpa::MultiplierSpinnerView* spinner = nullptr;
    Gulpa::CurrencyView* coinView = nullptr;
    Gulpa::RewardAnimatorView* anim = nullptr;
    Gulpa::UiController* ui = nullptr;
};

TEST_F(AttemptRewardUiTest, OpeningFillsTheTextsAndCreditsTheGemsWithoutRefresh) {
    struct Case {
        int Extra, Gems;
        float Progress;
        const char* ProgressText;
        bool GemsLine;
    };
    double gems = 0.0;
    // Progress is clamped and rounded to whole percent: 1.7 shows 100%, and 0.125 is 12.5, shown
    // as 13%. With zero gems the line is hidden, although its text still reads +0.
    for (const Case c : {Case{30, 2, 0.3f, "30%", true}, Case{100, 0, 1.7f, "100%", false},
                         Case{0, 0, 0.f, "0%", false}, Case{12, 2, 0.125f, "13%", true}}) {
        SCOPED_TRACE(c.ProgressText);
        Open(c.Extra, c.Gems, c.Progress);
        // The balance carries over between cases, so the expected sum runs 2, 2, 2, 4.
        gems += c.Gems;
        EXPECT_TRUE(panel->GetGameObject().ActiveSelf());
        EXPECT_EQ(refs->BaseCoinRewardText->GetText(), "25");
        EXPECT_EQ(refs->DamageProgressText->GetText(), c.ProgressText);
        EXPECT_EQ(refs->ExtraCoinRewardText->GetText(), "+" + std::to_string(c.Extra));
        EXPECT_EQ(refs->GemRewardText->GetText(), "+" + std::to_string(c.Gems));
        EXPECT_EQ(refs->RewardGemsView->ActiveSelf(), c.GemsLine);
        EXPECT_DOUBLE_EQ(Gems(), gems) << "stored at opening, no claim needed";
        panel->Hide();
    }
    EXPECT_DOUBLE_EQ(Coins(), 0.0) << "coins only at a claim";
    EXPECT_TRUE(panelHub.CurrencyRefreshes.empty());
}

// Calls CheckZone directly, without opening the panel or turning the needle, so exact boundary
// angles can be tested. Angles at or below the lowest bound of 190 fall in no zone and get the
// last multiplier.
TEST_F(AttemptRewardUiTest, ZoneUnderTheNeedleGivesTheMultiplier) {
    struct Case {
        float Angle;
        int Multiplier;
    };
    // Zones 360|330|290|250|210|190 with 2, 3, 5, 4, 6; a boundary belongs to the zone below it.
    for (const Case c :
         {Case{359.f, 2}, Case{330.f, 3}, Case{300.f, 3}, Case{270.f, 5}, Case{250.f, 4},
          Case{200.f, 6}, Case{190.f, 6}, Case{180.f, 6}, Case{0.f, 6}}) {
        SCOPED_TRACE(c.Angle);
        spinner->CheckZone(c.Angle);
        EXPECT_EQ(spinner->CurrentMultiplier(), c.Multiplier);
    }
    // 270 lies in the third zone, but there are two multipliers, so the last one, 3, is used.
    spinner->Multipliers = {2, 3};  // fewer multipliers than zones
    spinner->CheckZone(270.f);
    EXPECT_EQ(spinner->CurrentMultiplier(), 3);
    // With no multipliers at all the factor falls back to 1, which leaves the reward unchanged.
    spinner->Multipliers.clear();
    spinner->CheckZone(340.f);
    EXPECT_EQ(spinner->CurrentMultiplier(), 1);
    // A single bound encloses no zone, so any angle ends at the last multiplier, here 8.
    spinner->SpinZones = {360.f};
    spinner->Multipliers = {7, 8};
    spinner->CheckZone(340.f);
    EXPECT_EQ(spinner->CurrentMultiplier(), 8);
}

TEST_F(AttemptRewardUiTest, NeedleSwingsBackAndForthAndTheTextFollows) {
    Open(10);
    const double opened = Engine::Time::GameTime();
    // Takes seconds since opening and runs the time still left until then, so calls must come in
    // rising order. The tiny amount taken off keeps a rounding error in the difference from adding
    // a frame.
    auto angleAt = [&](double t) {
        world.RunFor(opened + t - Engine::Time::GameTime() - 1e-9);
        return spinner->NeedleAngle();
    };
    // 180 degrees in 3 s; the needle reads 0 at rest and 360 - r while turned.
    EXPECT_NEAR(angleAt(0.02), 359.f, 0.5f);
    // The needle turns 60 degrees a second: after 1.5 s it has turned 90 and reads 360 - 90 = 270.
    // That is the zone of 5, so 10 extra coins show as +50.
    EXPECT_NEAR(angleAt(1.5), 270.f, 0.5f);
    EXPECT_EQ(spinner->CurrentMultiplier(), 5);
    world.Step();  // the text is written before the needle moves in a frame
    EXPECT_EQ(spinner->RewardText->GetText(), "+50");
    EXPECT_NEAR(angleAt(3.0), 180.f, 0.5f);
    EXPECT_NEAR(angleAt(4.5), 270.f, 0.5f) << "on its way back";
    EXPECT_EQ(angleAt(6.0), 0.f);
    EXPECT_EQ(spinner->CurrentMultiplier(), 6) << "0 is in no zone: the last multiplier";
    world.Step();
    EXPECT_EQ(spinner->RewardText->GetText(), "+60");
    EXPECT_NEAR(angleAt(7.5), 270.f, 0.5f) << "and out again";
}

TEST_F(AttemptRewardUiTest, ClaimsPayOncePerShowing) {
    struct Case {
        const char* Name;
        bool WithAd;
    };
    for (const Case c : {Case{"advertisement", true}, Case{"plain", false}}) {
        SCOPED_TRACE(c.Name);
        // Both cases share one balance, so the payment is measured as a difference from here.
        const double before = Coins();
        world.RunFor(1.1);  // the advertisement button has polled
        Open(40);
        // Past the 3 s after which the plain claim can be tapped, so both ways to claim are open.
        world.RunFor(3.5);
        int multiplier = 1;
        if (c.WithAd) {
            spinner->RvBtn->AdButton->Click();
            world.RunFor(0.3);
            // Read directly before the report, because the payment is checked against the zone the
            // dial holds at that moment.
            multiplier = spinner->CurrentMultiplier();
            ReportAd(true);
            EXPECT_FALSE(spinner->IsSpinning());
        } else {
            Tap(*refs->ClaimRewardBtn_NoAd);
        }
        EXPECT_DOUBLE_EQ(Coins(), before + 40.0 * multiplier);
        EXPECT_FALSE(ClaimPossible());
        // Calls both claims directly, past the locked buttons, to show that the panel itself
        // refuses a second payment.
        panel->ClaimWithAd();  // a report that comes late
        panel->ClaimWithoutAd();
        EXPECT_DOUBLE_EQ(Coins(), before + 40.0 * multiplier);
        panel->Hide();
    }
}

// The first tap comes at about 2.82 s and the second at about 3.12 s, on either side of the 3 s
// limit. The advertisement is still pending at the plain claim, so its later success must not pay
// again.
TEST_F(AttemptRewardUiTest, PlainClaimIsOfferedAfterThreeSecondsAndAReportAfterItPaysNothing) {
    Open(40);
    world.Step();
    spinner->RvBtn->AdButton->Click();  // the advertisement starts, the report is pending
    world.RunFor(2.8);
    Tap(*refs->ClaimRewardBtn_NoAd);
    EXPECT_DOUBLE_EQ(Coins(), 0.0) << "at scale 0 until 3 s";
    world.RunFor(0.3);
    Tap(*refs->ClaimRewardBtn_NoAd);
    EXPECT_DOUBLE_EQ(Coins(), 40.0);
    ReportAd(true);
    EXPECT_DOUBLE_EQ(Coins(), 40.0);
}

TEST_F(AttemptRewardUiTest, GameCompletedFollowsTwoRealSecondsAfterTheClaim) {
    Open(40);
    // At quarter speed, 2 s of game time would take 8 real seconds. An event between 1.95 and 2.05
    // s therefore proves that the wait ignores the time scale.
    Engine::Time::SetTimeScale(0.25f);
    panel->ClaimWithoutAd();
    world.RunFor(1.95);
    EXPECT_EQ(panelHub.GamesCompleted, 0);
    world.RunFor(0.1);
    EXPECT_EQ(panelHub.GamesCompleted, 1);
    world.RunFor(5.0);
    EXPECT_EQ(panelHub.GamesCompleted, 1);
}

TEST_F(AttemptRewardUiTest, AnUnclaimedPanelPaysNoCoinsAndCompletesNothing) {
    Open(40, 2);
    world.RunFor(10.0);
    panel->Hide();
    EXPECT_DOUBLE_EQ(Coins(), 0.0);
    EXPECT_DOUBLE_EQ(Gems(), 2.0);
    EXPECT_EQ(panelHub.GamesCompleted, 0);
}

TEST_F(AttemptRewardUiTest, CoinsFlyCountTheCounterUpAndAreGoneAfterThreeSeconds) {
    // Stored without a refresh event, so the counter's text is set by hand and the refreshes
    // counted below come from the flight alone.
    CurrencyManager::AddCurrency(Currency::Coins, 880.0, false);
    coinView->ViewText->SetText("880");
    Open(120);
    panel->ClaimWithoutAd();
    EXPECT_EQ(FlyingCoins(), 20u);
    std::vector<std::string> shown;
    for (int frame = 0; frame < 100; ++frame) {  // 2 s
        world.Step();
        if (shown.empty() || shown.back() != coinView->ViewText->GetText())
            shown.push_back(coinView->ViewText->GetText());
    }
    ASSERT_GE(shown.size(), 3u) << "counted through values between";
    // The stored balance is already 1000 when the coins fly, so a first new value between 880 and
    // 900 shows that the counter starts from the old balance and climbs in small steps.
    EXPECT_GT(std::stoi(shown[1]), 880) << "counts from the old balance";
    EXPECT_LT(std::stoi(shown[1]), 900) << shown[1];
    EXPECT_EQ(shown.back(), "1k");  // 1000 in the short notation
    EXPECT_EQ(std::count(panelHub.CurrencyRefreshes.begin(), panelHub.CurrencyRefreshes.end(),
                         Currency::Coins),
              20)
        << "every count-up ends with a refresh";
    EXPECT_EQ(FlyingCoins(), 20u);
    world.RunFor(1.0);
    EXPECT_EQ(FlyingCoins(), 0u);
    EXPECT_EQ(anim->LiveCoinCount(), 0u);
}

TEST_F(AttemptRewardUiTest, CoinsThatCannotArriveInThreeSecondsCountNothing) {
    // The coins are removed after 3 s, before a start delay of 4 s is over. Running 5 s covers
    // both, so a late count-up would be noticed.
    anim->StartDelay = 4.f;
    Open(40);
    coinView->ViewText->SetText("0");
    panel->ClaimWithoutAd();
    world.RunFor(5.0);
    EXPECT_EQ(FlyingCoins(), 0u);
    EXPECT_EQ(coinView->ViewText->GetText(), "0");
    EXPECT_TRUE(panelHub.CurrencyRefreshes.empty());
    EXPECT_DOUBLE_EQ(Coins(), 40.0) << "the coins are stored all the same";
}

TEST_F(AttemptRewardUiTest, CoinsStartAtTheirSpreadScaleUnlessTheyGrow) {
    for (const bool grow : {false, true}) {
        SCOPED_TRACE(grow);
        anim->ScaleWhileExpand = grow;
        Open(40);
        panel->ClaimWithoutAd();
        // Children 0 and 1 are the start and end points, so child 2 is the first coin.
        const Engine::Transform& coin = anim->GetTransform().GetChild(2);
        EXPECT_FLOAT_EQ(ScaleOf(coin), grow ? 0.f : 0.8f);
        EXPECT_EQ(coin.GetGameObject().GetComponent<Engine::RectTransform>()->AnchoredPosition(),
                  Engine::Vector2(0.f));
        // Hiding and one step remove the coins of this round; otherwise child 2 would still be an
        // old coin in the next one.
        panel->Hide();
        world.Step();
    }
}

TEST_F(AttemptRewardUiTest, NoCoinOutlivesThePanel) {
    Open(40);
    panel->ClaimWithoutAd();
    // Well inside the 3 s a coin may live, so the coins can be gone afterwards only because the
    // panel was hidden.
    world.RunFor(0.5);
    ASSERT_EQ(FlyingCoins(), 20u);
    ui->LoadUi();  // the next level load hides the panel
    world.Step();
    EXPECT_EQ(FlyingCoins(), 0u);
}

TEST_F(AttemptRewardUiTest, BalancesOfAClaimSurviveARestart) {
    GameTest::TempFolder store;
    ASSERT_TRUE(Engine::Preferences::OpenPersistent(store.Path()));
    // Drops the balances held in memory, so that the claim works on the store opened just above.
    CurrencyManager::Reset();
    Open(40, 2);
    panel->ClaimWithoutAd();
    world.RunFor(3.0);

    // A new run over the same preference file.
    CurrencyManager::Reset();
    // The cached balances, the database and the preferences are all dropped before the file is
    // opened again, so the amounts below can come from nothing but the file.
    ZarnKit::Database::DatabaseManager::Reset();
    Engine::Preferences::Reset();
    ASSERT_TRUE(Engine::Preferences::OpenPersistent(store.Path()));
    EXPECT_DOUBLE_EQ(Coins(), 40.0);
    EXPECT_DOUBLE_EQ(Gems(), 2.0);
    // Leaves no shared state tied to the temporary folder when the test ends.
    CurrencyManager::Reset();
    Engine::Preferences::Reset();
}

}  // namespace

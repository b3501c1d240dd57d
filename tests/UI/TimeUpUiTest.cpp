// The time-up panel: the revive offer's fade, 5 s countdown and decline pop-in at 3 s; the three
// ways an offer ends (revive, decline, countdown) and that each stops the others; a late
// advertisement report; and the second time-up without an offer.
#include <gtest/gtest.h>

#include "UI/PanelTestSupport.h"
#include "UI/TimeUpUi.h"
#include "UI/UiController.h"

using Gulpa::TimeUpUi;

namespace {

// A hand-built time-up panel is driven through the UI controller, while world time is stepped past
// the moments at which the offer changes. The outcome is read from the panel hub's counters:
// MonsterSequences for a fight that starts, Revives for a revive. Most tests run on well past the
// five seconds after an offer has ended, so that a countdown still alive would show up as an extra
// fight. Advertisement results arrive only when a test calls ReportAd, which lets a report come in
// early, late or not at all.
class TimeUpUiTest : public PanelTest::PanelWorldTest {
protected:
    TimeUpUiTest() {
        CreateAds();
        // Built inactive, as the scene does; the UI controller hides it when the fight starts.
        Engine::GameObject* panelObject = Engine::GameObject::Create("TimeUp", canvas);
        panelObject->AddComponent<Engine::RectTransform>()->Stretch();
        panelObject->SetActive(false);
        panel = panelObject->AddComponent<TimeUpUi>();
        Engine::GameObject* bg = Engine::GameObject::Create("Bg", &panelObject->GetTransform());
        bg->AddComponent<Engine::RectTransform>()->Stretch();
        panel->RevivePanelBg = bg->AddComponent<Engine::Image>();
        panel->RevivePanel = Engine::GameObject::Create("Content", &panelObject->GetTransform());
        panel->RevivePanel->AddComponent<Engine::RectTransform>()->Stretch();
        Engine::Transform* content = &panel->RevivePanel->GetTransform();
        panel->ReviveTimerFill =
            Engine::GameObject::Create("Fill", content)->AddComponent<Engine::Image>();
        panel->ReviveTimerFill->SetType(Engine::ImageType::Filled);
        panel->ReviveAdButton = MakeAdButton(content, "revive");
        panel->ReviveAdButton->GetComponent<Engine::RectTransform>()->SetAnchoredPosition(
            {0.f, 300.f});
        panel->Revive_NoAdButton = MakePopInButton("DeclineHolder", content);
        panel->Revive_NoAdButton->GetGameObject().AddComponent<Engine::Image>();
        // The pop-in scales the button's parent, the holder, and not the button itself, so the
        // tests read the scale from here.
        popIn = &panel->Revive_NoAdButton->GetTransform().Parent()->GetGameObject().GetTransform();

        Engine::GameObject* uiObject = Engine::GameObject::Create("Ui");
        ui = uiObject->AddComponent<Gulpa::UiController>();
        ui->TimeUpUi = panel;
        // The loaded flag alone is not enough for a tap on the revive button: tests that tap it
        // first run the world for 1.1 s so that the button can notice.
        network->rewardedLoaded = true;
    }

    bool PanelShown() const { return panel->GetGameObject().ActiveSelf(); }
    void TapRevive() { panel->ReviveAdButton->AdButton->Click(); }

    TimeUpUi* panel = nullptr;
    Engine::Transform* popIn = nullptr;
    Gulpa::UiController* ui = nullptr;
};

TEST_F(TimeUpUiTest, OfferFadesInCountsDownFiveSecondsAndThenStartsTheFight) {
    ui->TimeUp(false);
    ASSERT_TRUE(PanelShown());
    EXPECT_TRUE(panel->RevivePanel->ActiveSelf());
    EXPECT_EQ(panel->RevivePanelBg->GetColor().a, 0.f);
    EXPECT_EQ(panel->ReviveTimerFill->FillAmount(), 1.f);
    world.RunFor(0.5);
    EXPECT_NEAR(panel->RevivePanelBg->GetColor().a, 0.95f, 1e-4f);
    EXPECT_EQ(panel->RevivePanelBg->GetColor().r, 0.f);
    // 2.5 s of the 5 s have now passed, so half of the fill is left.
    world.RunFor(2.0);
    EXPECT_NEAR(panel->ReviveTimerFill->FillAmount(), 0.5f, 0.01f);  // linear
    // This brings the clock to 4.9 s, just short of the end; the next 0.1 s completes the
    // countdown. Together the two checks pin the fight's start to 5 s.
    world.RunFor(2.4);
    EXPECT_EQ(panelHub.MonsterSequences, 0);
    world.RunFor(0.1);
    EXPECT_EQ(panelHub.MonsterSequences, 1);
    EXPECT_FALSE(PanelShown()) << "the fight's start hides it";
    // The extra time is longer than a whole countdown, so a repeated or restarted one would raise
    // the counter to 2.
    world.RunFor(6.0);
    EXPECT_EQ(panelHub.MonsterSequences, 1);
    EXPECT_EQ(panelHub.Revives, 0);
}

TEST_F(TimeUpUiTest, DeclinePopsInAtThreeSecondsAndCannotBeTappedBefore) {
    ui->TimeUp(false);
    world.RunFor(2.9);
    EXPECT_EQ(ScaleOf(*popIn), 0.f);
    // At 2.9 s the button still has scale 0, and a tap on it must neither close the panel nor
    // start the fight.
    Tap(*panel->Revive_NoAdButton);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(panelHub.MonsterSequences, 0);
    world.RunFor(0.3);  // 3.0 s to 3.15 s
    EXPECT_FLOAT_EQ(ScaleOf(*popIn), 1.f);
    Tap(*panel->Revive_NoAdButton);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(panelHub.MonsterSequences, 1);
    // Both buttons are locked once the offer is decided, so a second tap cannot decide it again.
    EXPECT_FALSE(panel->Revive_NoAdButton->Interactable());
    EXPECT_FALSE(panel->ReviveAdButton->AdButton->Interactable());
    // The clock goes from 3.2 s to 6.2 s, past the point where the countdown would have started a
    // second fight.
    world.RunFor(3.0);
    EXPECT_EQ(panelHub.MonsterSequences, 1) << "the countdown stopped without completing";
}

TEST_F(TimeUpUiTest, AdvertisementReportRevivesOnceAndStopsTheCountdown) {
    world.RunFor(1.1);  // the button has seen the loaded advertisement
    ui->TimeUp(false);
    world.RunFor(1.0);
    TapRevive();
    world.RunFor(1.0);
    EXPECT_TRUE(PanelShown()) << "still counting while the advertisement plays";
    ReportAd(false);  // any report revives
    EXPECT_EQ(panelHub.Revives, 1);
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(panel->IsCountingDown());
    // The revive came 2 s into the offer; 5 s more passes the original end, and no fight may
    // follow.
    world.RunFor(5.0);
    EXPECT_EQ(panelHub.MonsterSequences, 0);
    EXPECT_EQ(network->Count("ShowRewardedAd revive"), 1);

    // Shown again, both buttons take taps again.
    ui->TimeUp(false);
    EXPECT_TRUE(panel->ReviveAdButton->AdButton->Interactable());
    EXPECT_TRUE(panel->Revive_NoAdButton->Interactable());
}

TEST_F(TimeUpUiTest, ReportArrivingAfterTheCountdownRevivesNothing) {
    world.RunFor(1.1);
    ui->TimeUp(false);
    world.RunFor(4.0);
    TapRevive();
    // The tap came at 4.0 s and the clock now reaches 5.1 s, so the countdown ends while the
    // request is still open.
    world.RunFor(1.1);
    EXPECT_EQ(panelHub.MonsterSequences, 1) << "a pending request does not hold the countdown";
    // Even a successful report must be ignored here, because the fight has already started and a
    // revive would give the offer two outcomes.
    ReportAd(true);
    EXPECT_EQ(panelHub.Revives, 0);
}

TEST_F(TimeUpUiTest, SecondTimeUpShowsNoOffer) {
    ui->TimeUp(true);
    EXPECT_TRUE(PanelShown());
    EXPECT_FALSE(panel->RevivePanel->ActiveSelf());
    world.RunFor(6.0);
    EXPECT_EQ(panel->RevivePanelBg->GetColor().a, 0.f) << "stays transparent";
    EXPECT_EQ(panelHub.MonsterSequences, 0) << "the game flow starts the fight itself";
    EXPECT_FALSE(panel->IsCountingDown());
}

TEST_F(TimeUpUiTest, HidingThePanelEndsItsOffer) {
    ui->TimeUp(false);
    world.RunFor(1.0);
    ui->LoadUi();  // a level load while the offer runs
    EXPECT_FALSE(PanelShown());
    // The offer had run for 1 s when it was hidden; at 6 s its countdown would have ended if
    // hiding had not stopped it.
    world.RunFor(5.0);
    EXPECT_EQ(panelHub.MonsterSequences, 0) << "no fight in the next attempt";
}

}  // namespace

// The currency bar: each counter shows its own balance on any currency event, ignores refreshes
// without a text, keeps one subscription however often it is hidden and shown; the bar stays
// hidden on the tutorial level until the attempt reward.
#include <gtest/gtest.h>

#include "Game/Data/Profile.h"
#include "UI/CurrencyUi.h"
#include "UI/CurrencyView.h"
#include "UI/PanelTestSupport.h"

using Gulpa::Currency;
using ZarnKit::Currency::CurrencyManager;
using ZarnKit::Events::EventManager;

namespace {

// Checks the counters and the bar that holds them by firing static currency events and reading
// texts, active flags and the number of listeners. MakeView builds a counter for one currency, at
// the top level or under a bar. Because EventManager is shared, a counter left alive goes on
// listening, so the tests hide or destroy what must no longer answer.
class CurrencyViewTest : public PanelTest::PanelWorldTest {
protected:
    Gulpa::CurrencyView* MakeView(Currency currency, Engine::Transform* parent = nullptr) {
        Engine::GameObject* object = Engine::GameObject::Create(Gulpa::ToString(currency), parent);
        auto* view = object->AddComponent<Gulpa::CurrencyView>();
        view->cType = currency;
        view->ViewText = object->AddComponent<Engine::Text>();
        return view;
    }
    // Listeners of OnUpdateCurrency besides the test's own recorder.
    static std::size_t ViewSubscriptions() {
        // Valid while the recorder is subscribed; without it and without views, the unsigned
        // result would wrap.
        return EventManager::OnUpdateCurrency.ActionCount() - 1;
    }
};

TEST_F(CurrencyViewTest, EachCounterShowsItsOwnBalanceOnAnyCurrencyEvent) {
    Gulpa::CurrencyView* coins = MakeView(Currency::Coins);
    Gulpa::CurrencyView* gems = MakeView(Currency::Gems);
    CurrencyManager::AddCurrency(Currency::Coins, 1234.0, false);
    CurrencyManager::AddCurrency(Currency::Gems, 7.0, false);
    EXPECT_EQ(coins->ViewText->GetText(), "") << "stored without a refresh";
    // The event names gems, yet the coin counter refreshes too: 1234 appears as 1.2k.
    EventManager::DoFireUpdateCurrencyEvent(Currency::Gems);
    EXPECT_EQ(coins->ViewText->GetText(), "1.2k");
    EXPECT_EQ(gems->ViewText->GetText(), "7");
    // The last argument asks for a refresh, so 1234 - 1000 = 234 appears without firing an event
    // by hand.
    CurrencyManager::DeductCurrency(Currency::Coins, 1000.0, true);
    EXPECT_EQ(coins->ViewText->GetText(), "234");

    coins->ViewText = nullptr;
    EventManager::DoFireUpdateCurrencyEvent(Currency::Coins);  // ignored, no crash
    EXPECT_EQ(gems->ViewText->GetText(), "7");
}

TEST_F(CurrencyViewTest, HidingAndShowingLeavesOneSubscriptionAndDoesNotRefresh) {
    Gulpa::CurrencyView* coins = MakeView(Currency::Coins);
    coins->ViewText->SetText("old");
    // A subscription leaked on each round would leave 26 listeners instead of one.
    for (int i = 0; i < 25; ++i) {
        coins->GetGameObject().SetActive(false);
        coins->GetGameObject().SetActive(true);
    }
    EXPECT_EQ(ViewSubscriptions(), 1u);
    EXPECT_EQ(coins->ViewText->GetText(), "old");
    coins->GetGameObject().SetActive(false);
    EXPECT_EQ(ViewSubscriptions(), 0u);
    CurrencyManager::AddCurrency(Currency::Coins, 5.0, true);
    EXPECT_EQ(coins->ViewText->GetText(), "old") << "a hidden counter does not listen";
}

TEST_F(CurrencyViewTest, BarIsHiddenOnTheTutorialLevelUntilTheAttemptReward) {
    // Level 0 is the tutorial; level 4 stands for a later level, where the bar stays visible
    // throughout.
    for (const int level : {0, 4}) {
        SCOPED_TRACE(level);
        Gulpa::Profile::SetLevel(level);
        Engine::GameObject* barObject = Engine::GameObject::Create("Bar");
        auto* bar = barObject->AddComponent<Gulpa::CurrencyUi>();
        bar->CoinsView = &MakeView(Currency::Coins, &barObject->GetTransform())->GetGameObject();
        bar->GemsView = &MakeView(Currency::Gems, &barObject->GetTransform())->GetGameObject();
        EXPECT_TRUE(bar->CoinsView->ActiveSelf()) << "until its first frame";
        // The bar decides on its first frame, not when it is created, so the check needs this
        // step.
        world.Step();
        EXPECT_EQ(bar->CoinsView->ActiveSelf(), level != 0);
        EXPECT_EQ(bar->GemsView->ActiveSelf(), level != 0);
        world.RunFor(2.0);
        EXPECT_EQ(bar->GemsView->ActiveSelf(), level != 0);
        // On level 0 this event brings both counters back; on level 4 it must leave them visible.
        EventManager::DoFireGiveAttemptRewardEvent(12.5f, 100.f);
        EXPECT_TRUE(bar->CoinsView->ActiveSelf());
        EXPECT_TRUE(bar->GemsView->ActiveSelf());
        // Removed at once, so the bar of the first round does not react to the events of the next.
        Engine::DestroyImmediate(barObject);
    }
}

}  // namespace

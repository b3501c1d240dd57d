/*
 * Fires the static channels of EventManager and checks who is called, how often, and what comes
 * back. Two sorts of channel appear: handler lists, which keep duplicates and answer with their
 * last entry, and channels with an ObserverType, which answer with their first function.
 * Subscribers are mostly Listener objects that write their calls down as text, so a test can
 * compare one vector. Channels are shared by the whole program and handlers point at their
 * targets, so a listener has to outlive each firing that can reach it.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Kit/Events/EventManager.h"
#include "Kit/KitTestSupport.h"

using namespace ZarnKit::Events;
using Gulpa::CollectableType;

namespace {

class EventManagerTest : public KitTest::KitTest {};

// Its methods match the signatures of the different event types. Row, Counts and Won also answer
// queries; Counts and Won leave no entry in calls, so those are checked through the returned
// value.
struct Listener {
    std::vector<std::string> calls;
    // Each listener makes its own row, so comparing pointers tells which listener gave an answer.
    Gulpa::GulpaLevelDataRef row = std::make_shared<Gulpa::GulpaLevelData>();
    Gulpa::CollectedCountsRef counts = std::make_shared<Gulpa::CollectedCounts>();

    void Collected(CollectableType type, float score) {
        // The cast drops the fraction, so a score of 40 is logged as "Nuke:40" and not with the
        // six decimals that std::to_string gives a float.
        calls.push_back(Gulpa::ToString(type) + ":" + std::to_string(int(score)));
    }
    Gulpa::GulpaLevelDataRef Row(int index) {
        calls.push_back("row " + std::to_string(index));
        return row;
    }
    Gulpa::CollectedCountsRef Counts() { return counts; }
    void Shown(const std::string& placement, bool result, Gulpa::AdNetwork network) {
        calls.push_back(placement + (result ? " ok " : " no ") + Gulpa::ToString(network));
    }
    void Closed() { calls.push_back("closed"); }
    bool Won() { return true; }
    void Started() { calls.push_back("started"); }
};

}  // namespace

TEST_F(EventManagerTest, KitChannelsHaveTheirDeclaredKinds) {
    using EM = EventManager;
    struct Case {
        const char* name;
        ObserverType actual;
        ObserverType expected;
    };
    // The kind follows from the channel's signature: one that returns a value, such as the
    // Func<float> of OnGetTargetScore, is a Callback; one that only takes arguments, such as the
    // Action<Currency> of OnUpdateCurrency, is a Parameter; one with neither, such as OnStartGame,
    // is Default. Changing a signature therefore means changing its row here.
    const std::vector<Case> cases = {
        {"OnCheckInternetConnectivity", EM::OnCheckInternetConnectivity.GetObserverType(),
         ObserverType::Callback},
        {"OnStartConnectionUpdate", EM::OnStartConnectionUpdate.GetObserverType(),
         ObserverType::Default},
        {"OnUpdateCurrency", EM::OnUpdateCurrency.GetObserverType(), ObserverType::Parameter},
        {"OnGameLoadingComplete", EM::OnGameLoadingComplete.GetObserverType(),
         ObserverType::Default},
        {"OnGameCompleted", EM::OnGameCompleted.GetObserverType(), ObserverType::Default},
        {"OnStartGame", EM::OnStartGame.GetObserverType(), ObserverType::Default},
        {"OnRestartLevel", EM::OnRestartLevel.GetObserverType(), ObserverType::Default},
        {"OnAddHoleSizeThreshData", EM::OnAddHoleSizeThreshData.GetObserverType(),
         ObserverType::Parameter},
        {"OnZoomCamera", EM::OnZoomCamera.GetObserverType(), ObserverType::Parameter},
        {"OnShowHideDragTutorial", EM::OnShowHideDragTutorial.GetObserverType(),
         ObserverType::Parameter},
        {"OnReviveFromTimeUp", EM::OnReviveFromTimeUp.GetObserverType(), ObserverType::Default},
        {"OnLevelTargetCompleted", EM::OnLevelTargetCompleted.GetObserverType(),
         ObserverType::Default},
        {"OnStartMonsterSequence", EM::OnStartMonsterSequence.GetObserverType(),
         ObserverType::Default},
        {"OnCompletedMonsterSequence", EM::OnCompletedMonsterSequence.GetObserverType(),
         ObserverType::Default},
        {"OnGetLevelWinStatus", EM::OnGetLevelWinStatus.GetObserverType(), ObserverType::Callback},
        {"OnGetCurrentAttemptScore", EM::OnGetCurrentAttemptScore.GetObserverType(),
         ObserverType::Callback},
        {"OnGetTargetScore", EM::OnGetTargetScore.GetObserverType(), ObserverType::Callback},
        {"OnMagnetBoosterApplied", EM::OnMagnetBoosterApplied.GetObserverType(),
         ObserverType::Default},
        {"OnTimeBoosterApplied", EM::OnTimeBoosterApplied.GetObserverType(),
         ObserverType::Parameter},
        {"OnPowerBoosterApplied", EM::OnPowerBoosterApplied.GetObserverType(),
         ObserverType::Parameter},
        {"OnTempMagnetBoosterApplied", EM::OnTempMagnetBoosterApplied.GetObserverType(),
         ObserverType::Default},
        {"OnTempTimeBoosterApplied", EM::OnTempTimeBoosterApplied.GetObserverType(),
         ObserverType::Parameter},
        {"OnBoosterTapUpdate", EM::OnBoosterTapUpdate.GetObserverType(), ObserverType::Default},
        {"GetClockView", EM::GetClockView.GetObserverType(), ObserverType::Callback},
        {"OnGetRemainingLevelTime", EM::OnGetRemainingLevelTime.GetObserverType(),
         ObserverType::Callback},
        {"OnApplyDamage", EM::OnApplyDamage.GetObserverType(), ObserverType::Parameter},
        {"OnShootAllBullets", EM::OnShootAllBullets.GetObserverType(), ObserverType::Default},
        {"OnFirstClick", EM::OnFirstClick.GetObserverType(), ObserverType::Default},
        {"OnBossLanding", EM::OnBossLanding.GetObserverType(), ObserverType::Default},
        {"OnBossReached", EM::OnBossReached.GetObserverType(), ObserverType::Default},
        {"OnGetCurrentAttemptProgress", EM::OnGetCurrentAttemptProgress.GetObserverType(),
         ObserverType::Callback},
        {"OnShowAllTempBoosters", EM::OnShowAllTempBoosters.GetObserverType(),
         ObserverType::Default},
        {"OnShowTempBoosters", EM::OnShowTempBoosters.GetObserverType(), ObserverType::Default},
    };
    for (const Case& c : cases) {
        // The compared values are bare enum members, so without the trace a failure would not say
        // which channel it concerns.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST_F(EventManagerTest, QueriesWithoutAnAnswererGiveTheDefaults) {
    EXPECT_FALSE(EventManager::DoFireGetLevelWinStatusEvent());
    EXPECT_EQ(EventManager::DoFireTargetScoreEvent(), 0.f);
    EXPECT_EQ(EventManager::DoFireGetRemainingLevelTimerEvent(), 0.f);
    EXPECT_FALSE(EventManager::DoFireCheckInternetConnectivityEvent());
    // The clock query still returns an object, with its ClockView unset, while the two queries
    // below return null pointers. Their callers have to test the result before using it.
    EXPECT_FALSE(EventManager::DoFireGetClockViewEvent().ClockView);
    EXPECT_EQ(EventManager::DoFireGetLevelDataEvent(3), nullptr);
    EXPECT_EQ(EventManager::DoFireGetCollectedDataEvent(), nullptr);
    // Notifying fires without subscribers do nothing.
    EventManager::DoFireStartGameEvent();
    EventManager::DoFireHoleSizeUpdateEvent(1.f, true);
    EventManager::DoFireAdmobAdClosed();
}

TEST_F(EventManagerTest, HandlerListsKeepDuplicatesAndRemoveTheLastOccurrence) {
    Listener l;
    const CollectableCollectedEvent handler(&l, &Listener::Collected);
    EventManager::OnCollectableCollected += handler;
    EventManager::OnCollectableCollected += handler;
    EventManager::DoFireOnCollectableCollectedEvent(CollectableType::Nuke, 40.f);
    EXPECT_EQ(l.calls, (std::vector<std::string>{"Nuke:40", "Nuke:40"}));
    // A handler built afresh equals the stored ones because it names the same object and method,
    // so a subscriber need not keep the original in order to unsubscribe. One of the two equal
    // entries goes, and the next firing reaches the listener once.
    EventManager::OnCollectableCollected -= CollectableCollectedEvent(&l, &Listener::Collected);
    l.calls.clear();
    EventManager::DoFireOnCollectableCollectedEvent(CollectableType::SMG, 2.f);
    EXPECT_EQ(l.calls, std::vector<std::string>{"SMG:2"});
}

TEST_F(EventManagerTest, AnswersComeFromTheLastListEntryButTheFirstChannelFunction) {
    Listener first, last;
    EventManager::OnGetLevelData += GetLevelDataEvent(&first, &Listener::Row);
    EventManager::OnGetLevelData += GetLevelDataEvent(&last, &Listener::Row);
    // Both listeners run, but the row returned by the first is discarded in favour of the last
    // one's.
    EXPECT_EQ(EventManager::DoFireGetLevelDataEvent(4), last.row);
    EXPECT_EQ(first.calls, std::vector<std::string>{"row 4"});  // every entry is called

    // The firing hands back the listener's own map and not a copy, so the 3 written through the
    // result shows up in last.counts.
    EventManager::OnGetCollectedData += GetCollectedDataEvent(&last, &Listener::Counts);
    (*EventManager::DoFireGetCollectedDataEvent())[CollectableType::Gun] = 3;  // the live map
    EXPECT_EQ(last.counts->GetValueOrDefault(CollectableType::Gun), 3);

    struct Answer {
        float value;
        float Get() { return value; }
    } a{1.f}, b{2.f};
    EventManager::OnGetTargetScore += Func<float>(&a, &Answer::Get);
    EventManager::OnGetTargetScore += Func<float>(&b, &Answer::Get);
    // Here a was added first, so its 1 is the answer and not the 2 of b, the reverse of the list
    // above.
    EXPECT_EQ(EventManager::DoFireTargetScoreEvent(), 1.f);
}

TEST_F(EventManagerTest, AHandlerListFiresTheListAsItStoodWhenTheFiringBegan) {
    // Changes subscriptions from inside a firing: each call removes one entry for itself and adds
    // a Started handler to another channel.
    struct Changer {
        Listener* other;
        int calls = 0;
        void Fire(float, bool) {
            ++calls;
            EventManager::OnHoleSizeUpdate -= HoleSizeUpdateEvent(this, &Changer::Fire);
            EventManager::OnStartGame += Action<>(other, &Listener::Started);
        }
    };
    Listener l;
    Changer changer{&l};
    EventManager::OnHoleSizeUpdate += HoleSizeUpdateEvent(&changer, &Changer::Fire);
    EventManager::OnHoleSizeUpdate += HoleSizeUpdateEvent(&changer, &Changer::Fire);
    EventManager::DoFireHoleSizeUpdateEvent(2.f, false);
    // The firing works through the list as it was at the start, so the removals take effect only
    // from the next one. By then both entries are gone and the count stays at 2.
    EXPECT_EQ(changer.calls, 2);  // both entries, although the first removed one
    EventManager::DoFireHoleSizeUpdateEvent(2.f, false);
    EXPECT_EQ(changer.calls, 2);
    EventManager::DoFireStartGameEvent();
    // Changer ran twice and added an equal handler each time, yet the listener is called once:
    // unlike a handler list, this channel keeps a single copy of equal handlers.
    EXPECT_EQ(l.calls, std::vector<std::string>{"started"});
}

TEST_F(EventManagerTest, FireOperationsForwardTheirPayloads) {
    Listener l;
    EventManager::OnRewardedVideoAdShown += RewardedVideoAdShownEvent(&l, &Listener::Shown);
    EventManager::DoFireRewardedVideoAdShownEvent("revive", true, Gulpa::AdNetwork::AdmobOnly);
    EventManager::OnGetLevelWinStatus += Func<bool>(&l, &Listener::Won);
    // Won answers true while the default is false, so this result can only have come from the
    // listener.
    EXPECT_TRUE(EventManager::DoFireGetLevelWinStatusEvent());
    EXPECT_EQ(l.calls, std::vector<std::string>{"revive ok AdmobOnly"});

    // Reset drops the subscribers of both channels: the query falls back to false, and the second
    // ad firing adds nothing to the one recorded call.
    EventManager::Reset();
    EXPECT_FALSE(EventManager::DoFireGetLevelWinStatusEvent());
    EventManager::DoFireRewardedVideoAdShownEvent("revive", true, Gulpa::AdNetwork::AdmobOnly);
    EXPECT_EQ(l.calls.size(), 1u);
}

TEST_F(EventManagerTest, AdClosedSubscriptionsFromSeveralThreadsAreAllKept) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 250;
    // All 1000 listeners are created up front and the vector is not resized afterwards, because
    // the handlers hold pointers to its elements.
    std::vector<Listener> listeners(kThreads * kPerThread);
    // Starts the threads and joins them before returning, so the references they captured stay
    // valid and the checks after each run see a channel that nobody is changing.
    auto run = [&](bool subscribe) {
        std::vector<std::thread> threads;
        // The thread number is captured by value, since the loop variable moves on while earlier
        // threads are still running.
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                for (int i = 0; i < kPerThread; ++i) {
                    // Each thread has its own stretch of 250 listeners; thread 2, for instance,
                    // takes 500 to 749. The channel is thus the only thing the threads change
                    // together.
                    const Action<> h(&listeners[std::size_t(t * kPerThread + i)],
                                     &Listener::Closed);
                    if (subscribe)
                        EventManager::OnAdmobAdClosed += h;
                    else
                        EventManager::OnAdmobAdClosed -= h;
                }
            });
        for (std::thread& thread : threads)
            thread.join();
    };
    run(true);
    // If two threads overwrote each other's additions, the count would fall short of 1000.
    EXPECT_EQ(EventManager::OnAdmobAdClosed.Count(), std::size_t(kThreads * kPerThread));
    // Fired from the test thread alone, since Closed appends to a plain vector. One call for each
    // listener shows that no handler was lost or doubled.
    EventManager::DoFireAdmobAdClosed();
    for (const Listener& l : listeners)
        ASSERT_EQ(l.calls.size(), 1u);
    run(false);
    EXPECT_EQ(EventManager::OnAdmobAdClosed.Count(), 0u);
}

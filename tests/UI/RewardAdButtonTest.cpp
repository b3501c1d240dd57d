// The rewarded-advertisement button: availability asked once a second of real time, the grey-out
// of the unavailable state, the end of polling, taps that go to the ads manager, and the reward
// callback on any report (none when the manager never calls back).
#include <gtest/gtest.h>

#include <cmath>

#include "UI/PanelTestSupport.h"

using Gulpa::RewardAdButton;
using ZarnKit::Events::Action;

namespace {

// Checks a rewarded-advertisement button against a scripted network whose rewardedLoaded flag is
// what the button's polls find. The fixture starts the ads manager, then the button, and counts
// rewards through RewardAction. Most tests first let a poll pick up the flag, since a tap acts on
// the state shown, and then tap and let the network report. StateChanges serves both as a wait and
// as a record of when the shown state changed.
struct RewardCounter {
    int Rewards = 0;
    void Reward() { ++Rewards; }
};

class RewardAdButtonTest : public PanelTest::PanelWorldTest {
protected:
    RewardAdButtonTest() {
        CreateAds();
        button = MakeAdButton();
        button->RewardAction += Action<>(&counter, &RewardCounter::Reward);
        world.Step();  // the button's first frame: polling starts
    }
    ~RewardAdButtonTest() override {
        // The action points at counter, a member that is destroyed once this body ends, so it is
        // taken off while the pointer is still valid. An Action built anew from the same object
        // and method matches the one added.
        button->RewardAction -= Action<>(&counter, &RewardCounter::Reward);
    }

    // Unscaled times at which the shown state changed over the given real seconds; with flip,
    // the advertisement's availability is turned round after every change.
    std::vector<double> StateChanges(double seconds, bool flip) {
        std::vector<double> times;
        bool last = button->ShowsAvailable();
        const double end = Engine::Time::UnscaledTime() + seconds;
        while (Engine::Time::UnscaledTime() < end) {
            // The state is sampled once per step, so each recorded time is exact only to a frame,
            // 0.02 s.
            world.Step();
            if (button->ShowsAvailable() != last) {
                last = button->ShowsAvailable();
                times.push_back(Engine::Time::UnscaledTime());
                if (flip)
                    network->rewardedLoaded = !network->rewardedLoaded;
            }
        }
        return times;
    }
    // Reads the widgets themselves, not ShowsAvailable(), so that the look is checked apart from
    // the state. Both lists must hold an entry; MakeAdButton gives each exactly one.
    bool LooksAvailable() const {
        const Engine::Color white = Engine::Color::White();
        return !button->LoadingIndicator->ActiveSelf() &&
               button->ImagesToGrayOut[0]->GetColor() == white &&
               button->TextsToGrayOut[0]->GetColor() == white;
    }
    bool LooksGreyedOut() const {
        return button->LoadingIndicator->ActiveSelf() &&
               button->ImagesToGrayOut[0]->GetColor() == button->GrayedOutColor &&
               button->TextsToGrayOut[0]->GetColor() == button->GrayedOutColor;
    }
    // Hides the fixture's finger tap of the same name. This one clicks directly and steps no
    // frame, so its effects must show at once.
    void Tap() { button->AdButton->Click(); }

    RewardAdButton* button = nullptr;
    RewardCounter counter;
};

TEST_F(RewardAdButtonTest, AsksOnceARealSecondWhateverTheTimeScale) {
    for (const float scale : {1.f, 0.25f, 0.f}) {
        SCOPED_TRACE(scale);
        Engine::Time::SetTimeScale(scale);
        // Begins opposite to the state shown, so the very first check already brings a change.
        network->rewardedLoaded = button->ShowsAvailable() ? false : true;
        // Flipping after each change makes every check bring another, so the gaps between changes
        // are the polling interval. The first comes within 1 s and the fourth within 4 s, which
        // leaves half a second to spare.
        const std::vector<double> changes = StateChanges(4.5, true);
        ASSERT_GE(changes.size(), 4u);
        for (std::size_t i = 1; i < changes.size(); ++i)
            EXPECT_NEAR(changes[i] - changes[i - 1], 1.0, 0.021);
    }
}

TEST_F(RewardAdButtonTest, UnavailableStateGreysOutAndShowsTheIndicator) {
    EXPECT_TRUE(LooksGreyedOut()) << "the first frame shows the real state";
    network->rewardedLoaded = true;
    // Slightly more than the polling interval, so a check is sure to fall inside the wait.
    StateChanges(1.1, false);
    EXPECT_TRUE(LooksAvailable());

    // Without images and texts to tint only the indicator changes.
    button->ImagesToGrayOut.clear();
    button->TextsToGrayOut.clear();
    button->SetRewardAvailableState(false);
    EXPECT_TRUE(button->LoadingIndicator->ActiveSelf());
    button->SetRewardAvailableState(true);
    EXPECT_FALSE(button->LoadingIndicator->ActiveSelf());
}

TEST_F(RewardAdButtonTest, ShouldUpdateFalseEndsAtTheNextCheckInTheAvailableState) {
    StateChanges(1.1, false);
    ASSERT_FALSE(button->ShowsAvailable());
    button->SetShouldUpdate(false);
    // Checks fall at about 1 s and 2 s after the first frame. This wait ends near 1.6 s, before
    // the second one, and the next ends near 2.2 s, after it.
    world.RunFor(0.5);
    EXPECT_FALSE(button->ShowsAvailable()) << "ends at the check, not at once";
    world.RunFor(0.6);
    // Nothing is loaded at this point: the available look is simply how polling ends and says
    // nothing about an advertisement.
    EXPECT_TRUE(LooksAvailable());
    EXPECT_TRUE(StateChanges(3.0, false).empty()) << "no more checks";

    button->StartUpdater();
    EXPECT_TRUE(button->ShouldUpdate());
    // The restarted polling finds nothing loaded and turns the button back to unavailable, the
    // single change.
    EXPECT_EQ(StateChanges(1.1, false).size(), 1u);
    EXPECT_FALSE(button->ShowsAvailable());

    button->StopUpdater();
    // Unlike SetShouldUpdate(false), StopUpdater takes effect without waiting for a check.
    EXPECT_TRUE(LooksAvailable());
    EXPECT_TRUE(StateChanges(2.5, false).empty());
}

TEST_F(RewardAdButtonTest, PollingStopsWithItsObjectAndOnlyStartUpdaterResumesIt) {
    StateChanges(1.1, false);
    ASSERT_FALSE(button->ShowsAvailable());
    button->GetGameObject().SetActive(false);
    // Loaded while the button is off; with polling ended, reactivation alone does not notice it.
    network->rewardedLoaded = true;
    world.RunFor(1.5);
    button->GetGameObject().SetActive(true);
    EXPECT_TRUE(StateChanges(2.5, false).empty()) << "keeps the state it showed last";
    EXPECT_TRUE(LooksGreyedOut());
    button->StartUpdater();
    EXPECT_EQ(StateChanges(1.1, false).size(), 1u);
    EXPECT_TRUE(LooksAvailable());
}

TEST_F(RewardAdButtonTest, AvailableTapGoesToTheAdsManagerAndAnyReportRewards) {
    network->rewardedLoaded = true;
    StateChanges(1.1, false);
    // The report's flag makes no difference to the button: false, too, gives one reward.
    for (const bool rewarded : {true, false}) {
        SCOPED_TRACE(rewarded);
        const int before = counter.Rewards;
        Tap();
        EXPECT_EQ(counter.Rewards, before) << "nothing until the manager reports";
        ReportAd(rewarded);
        EXPECT_EQ(counter.Rewards, before + 1);
    }
    EXPECT_EQ(network->Count("ShowRewardedAd test"), 2) << "the button does not lock itself";
}

TEST_F(RewardAdButtonTest, TapOnTheFirstFrameOfALoadedButtonIsNotLost) {
    network->rewardedLoaded = true;
    // A placement of its own keeps this button's requests apart from those of the fixture's
    // button.
    RewardAdButton* fresh = MakeAdButton(nullptr, "fresh");
    fresh->RewardAction += Action<>(&counter, &RewardCounter::Reward);
    world.Step();
    EXPECT_TRUE(fresh->ShowsAvailable());
    fresh->AdButton->Click();
    EXPECT_EQ(network->Count("ShowRewardedAd fresh"), 1);
    fresh->RewardAction -= Action<>(&counter, &RewardCounter::Reward);
}

TEST_F(RewardAdButtonTest, AdvertisementGoneByTheTapStillRewardsOnTheManagersFalse) {
    network->rewardedLoaded = true;
    StateChanges(1.1, false);
    network->rewardedLoaded = false;  // unloaded between two checks
    // The button still shows available, so the tap goes through to the manager although nothing is
    // loaded any more.
    Tap();
    EXPECT_EQ(counter.Rewards, 1);  // the manager reported false at once
}

TEST_F(RewardAdButtonTest, NoRewardWhenTheManagerNeverCallsBackOrNobodyListens) {
    network->rewardedLoaded = true;
    StateChanges(1.1, false);
    Engine::Device::OverrideReachability(Engine::NetworkReachability::NotReachable);
    Tap();
    world.RunFor(3.0);
    EXPECT_EQ(counter.Rewards, 0);
    // Without internet the request stops at the manager: it neither reaches the network nor
    // reports back.
    EXPECT_EQ(network->Count("ShowRewardedAd test"), 0);

    Engine::Device::OverrideReachability(Engine::NetworkReachability::ViaLocalAreaNetwork);
    button->RewardAction -= Action<>(&counter, &RewardCounter::Reward);
    Tap();
    EXPECT_EQ(button->Requests(), 1) << "only the request without internet was made";
    EXPECT_EQ(network->Count("ShowRewardedAd test"), 0);
    // Puts back the listener that the destructor takes off.
    button->RewardAction += Action<>(&counter, &RewardCounter::Reward);
}

TEST_F(RewardAdButtonTest, UnavailableTapOnlyShakesWhenAsked) {
    StateChanges(1.1, false);
    ASSERT_FALSE(button->ShowsAvailable());
    Engine::Transform& t = button->GetTransform();
    for (const bool shake : {false, true}) {
        SCOPED_TRACE(shake);
        button->Shake = shake;
        Tap();
        float largest = 0.f;
        for (int i = 0; i < 15; ++i) {  // 0.3 s
            world.Step();
            const float z = t.LocalEulerAngles().z;
            // Angles read from 0 to 360, so a lean of -5 degrees comes back as 355; the smaller of
            // z and 360 - z gives 5 for either side.
            largest = std::max(largest, std::min(z, 360.f - z));
        }
        EXPECT_EQ(largest > 1.f, shake);
        // Together with the 0.3 s above this makes 0.5 s, past the end of the shake.
        world.RunFor(0.2);
        const float z = t.LocalEulerAngles().z;
        EXPECT_NEAR(std::min(z, 360.f - z), 0.f, 1e-3f) << "back at rest after 0.37 s";
    }
    EXPECT_EQ(network->Count("ShowRewardedAd test"), 0);
    EXPECT_EQ(counter.Rewards, 0);
}

}  // namespace

/*
 * Runs the ads manager with an EditorAdNetwork in both of its network slots and checks what that
 * fake does over simulated time. Create builds the manager, keeps the fake from the admobAdNetwork
 * slot in editor and steps one frame, so a test that uses manager or editor calls it first. The
 * tests then advance the world's clock and judge by log lines, loaded flags and callback counts.
 * The last test needs no manager and looks at how the network setting is read.
 */
#include <string>
#include <vector>

#include "Ads/AdsManager.h"
#include "Ads/EditorAdNetwork.h"
#include "Ads/PersistentAds.h"
#include "AdsTestSupport.h"
#include "Engine/Resources/Settings.h"
#include "Engine/Time/Time.h"
#include "Game/Data/Profile.h"

using Gulpa::AdsManager;
using Gulpa::EditorAdNetwork;

namespace {

class EditorAdNetworkTest : public AdsTest::AdsWorldTest {
protected:
    // The setting has to be stored before CreatePersistentAds, which picks the networks from it.
    // The function returns void because the ASSERT macros need that.
    void Create() {
        Engine::Settings::Set("Ads.Network", "editor");
        manager = Gulpa::Ads::CreatePersistentAds();
        editor = dynamic_cast<EditorAdNetwork*>(manager->admobAdNetwork);
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(dynamic_cast<EditorAdNetwork*>(manager->adNetwork), nullptr);
        world.Step();  // Initialize
    }
    // Counts whole lines, not substrings: the comparison yields 0 or 1 and is added to n.
    int LogCount(const std::string& line) const {
        int n = 0;
        for (const auto& l : Logged(Engine::LogLevel::Log))
            n += l == line;
        return n;
    }

    AdsManager* manager = nullptr;
    EditorAdNetwork* editor = nullptr;
};

TEST_F(EditorAdNetworkTest, RewardedAlternatesWithAReloadDelay) {
    Create();
    EXPECT_EQ(LogCount("[EditorAdNetwork] Initialize"), 2);  // one fake in each slot
    EXPECT_FALSE(editor->IsRewardedAdLoaded());
    // Brackets the load delay: not ready after 0.45 s, ready at the latest 0.6 s later, so by
    // about 1.05 s.
    world.RunFor(0.45);
    EXPECT_FALSE(editor->IsRewardedAdLoaded());
    ASSERT_TRUE(RunUntil([&] { return editor->IsRewardedAdLoaded(); }, 0.6));

    std::vector<bool> results;
    manager->ShowRewardedAd("revive", [&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(LogCount("[EditorAdNetwork] ShowRewardedAd.Placement: revive"), 1);
    EXPECT_FALSE(manager->IsRewardedAdLoaded());  // a second request finds none
    // The result arrives between 0.25 s and 0.35 s after the show, and collecting it in a vector
    // would also reveal a second call.
    world.RunFor(0.25);
    EXPECT_TRUE(results.empty());
    world.RunFor(0.1);
    EXPECT_EQ(results, std::vector<bool>{true});
    world.RunFor(0.45);
    EXPECT_FALSE(editor->IsRewardedAdLoaded());
    ASSERT_TRUE(RunUntil([&] { return editor->IsRewardedAdLoaded(); }, 0.6));

    editor->ShowRewardedAd("boost", nullptr);  // no callback: still reloads
    world.RunFor(0.35);
    // Four fits one load by each of the two fakes at the start, plus one after each of the two
    // shows.
    EXPECT_EQ(LogCount("[EditorAdNetwork] LoadRewardedAd"), 4);
    EXPECT_TRUE(RunUntil([&] { return editor->IsRewardedAdLoaded(); }, 1.0));
}

TEST_F(EditorAdNetworkTest, InterstitialClosesAfterATenthOfARealSecondWhilePaused) {
    Create();
    Gulpa::Profile::SetLevel(1);
    MoveWallClock(std::chrono::seconds(30));
    int actions = 0;
    // A time scale of 0 stops game time, so the callback can arrive below only if the closing
    // delay runs on real time.
    Engine::Time::SetTimeScale(0.f);
    world.Step();
    ASSERT_TRUE(manager->CallInterstitial(
        Gulpa::AdsPlacement::monster_fight, [&] { ++actions; }, false));
    EXPECT_EQ(LogCount("[EditorAdNetwork] ShowInterstitialPlacement: monster_fight"), 1);
    // No callback at 0.06 s and exactly one by 0.16 s puts the close around a tenth of a second.
    world.RunFor(0.06);
    EXPECT_EQ(actions, 0);
    world.RunFor(0.1);
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(manager->canShowInterstitial);
    // The scale was 0 before the call, yet it is 1 a frame after the close: the flow ends at
    // normal speed and does not bring the 0 back.
    world.Step();
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.f);
}

TEST_F(EditorAdNetworkTest, BannerAndRectangleAreAlwaysThereAndNeverRefreshed) {
    Create();
    EXPECT_TRUE(editor->IsBannerAdLoaded());
    EXPECT_TRUE(editor->IsMrecAdLoaded());
    manager->ShowMRec("result");
    EXPECT_EQ(LogCount("[EditorAdNetwork] ShowMRecresult"), 1);
    EXPECT_FALSE(editor->initComplete);  // so the banner loop never starts
    world.RunFor(15);
    EXPECT_EQ(LogCount("[EditorAdNetwork] ShowBanner"), 0);
}

TEST_F(EditorAdNetworkTest, UnknownNetworkSettingIsNamedAndTheDefaultIsUsed) {
    // An unknown name falls back to Default and leaves a warning; the search below asks for the
    // quoted key, so the rest of the wording may change.
    Engine::Settings::Set("Ads.Network", "fake");
    EXPECT_EQ(Gulpa::Ads::NetworkChoiceFromSettings(), Gulpa::Ads::NetworkChoice::Default);
    bool named = false;
    for (const auto& line : Logged(Engine::LogLevel::Warning))
        named = named || line.find("'Ads.Network'") != std::string::npos;
    EXPECT_TRUE(named);
}

}  // namespace

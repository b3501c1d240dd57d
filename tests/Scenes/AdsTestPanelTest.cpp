// The developer's panel of advertisement test operations: absent unless the setting asks for it,
// opened and closed by touch, and each button reaching exactly one network with one call; the
// medium rectangle shown on the mediation network is hidden on that network.
#include <gtest/gtest.h>

#include <string>

#include "Ads/AdsManager.h"
#include "Ads/AdsTestSupport.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Resources/Settings.h"
#include "Game/Boss/BossTestSupport.h"
#include "Scenes/AdsTestPanel.h"

namespace {

using Gulpa::Scenes::AdsTestPanelRefs;
using Gulpa::Scenes::BuildAdsTestPanel;

// Drives the panel the way a finger would and reads back what two scripted networks recorded. The
// fixture publishes a hand-made manager holding both networks as the shared instance, Build()
// turns the setting on and builds the panel on the canvas, and Tap() presses and releases a widget
// across two frames. The networks' call lists are the evidence, so the button test empties them
// before a tap and compares them after it.
class AdsTestPanelTest : public BossTest::BossWorldTest {
protected:
    AdsTestPanelTest() {
        // Inactive: the manager's own start-up stays out of the way; the panel only needs it to be
        // the instance with its two networks.
        Engine::GameObject* object = Engine::GameObject::Create("AdsManager");
        // Has to come before AddComponent, so that the manager is never added to an active object.
        object->SetActive(false);
        auto* manager = object->AddComponent<Gulpa::AdsManager>();
        manager->adNetwork = &mediation;
        manager->admobAdNetwork = &network;
        Gulpa::AdsManager::m_Instance = manager;
    }
    // The body runs before the two network members are destroyed, so the shared instance no longer
    // points at a manager whose networks are gone.
    ~AdsTestPanelTest() override { Gulpa::AdsManager::m_Instance = nullptr; }

    // The setting must be on before the builder runs, because it decides whether anything is
    // created.
    AdsTestPanelRefs Build() {
        Engine::Settings::Set(Gulpa::Scenes::kShowAdsTestPanelSetting, true);
        AdsTestPanelRefs refs = BuildAdsTestPanel(Canvas());
        world.Step();
        return refs;
    }
    void Tap(const Engine::Component& widget) {
        Hold(widget);
        world.Step();
        Lift(widget);
        world.Step();
    }

    AdsTest::ScriptedNetwork mediation, network;
};

TEST_F(AdsTestPanelTest, NothingIsBuiltUnlessTheSettingAsks) {
    const AdsTestPanelRefs refs = BuildAdsTestPanel(Canvas());
    EXPECT_EQ(refs.Tab, nullptr);
    EXPECT_EQ(Engine::GameObject::Find("AdsTestTab"), nullptr);
    EXPECT_EQ(Engine::GameObject::Find("AdsTestPanel"), nullptr);
}

TEST_F(AdsTestPanelTest, TheTabOpensTheCardAndCloseHidesIt) {
    const AdsTestPanelRefs refs = Build();
    ASSERT_NE(refs.Tab, nullptr);
    EXPECT_FALSE(refs.Card->ActiveSelf());
    Tap(*refs.Tab);
    EXPECT_TRUE(refs.Card->ActiveSelf());
    Tap(*refs.Close);
    EXPECT_FALSE(refs.Card->ActiveSelf());
}

TEST_F(AdsTestPanelTest, EachButtonCallsOneNetworkOnce) {
    struct Case {
        const char* label;
        bool onMediation;
        const char* call;
    };
    // Rows stand in the panel's own order, since row i is matched with Operations[i]. For i = 6
    // the tap lands on MEDIATION INTER, so mediation must hold the one call and network none.
    const Case cases[] = {
        {"NETWORK INTER", false, "ShowInterstitial test_inter"},
        {"NETWORK REWARDED", false, "ShowRewardedAd test_rv"},
        {"NETWORK BANNER", false, "ShowBanner"},
        {"NETWORK HIDE BANNER", false, "HideBanner"},
        {"NETWORK MREC", false, "ShowMRec test"},
        {"NETWORK HIDE MREC", false, "HideMRec"},
        {"MEDIATION INTER", true, "ShowInterstitial test_inter"},
        {"MEDIATION REWARDED", true, "ShowRewardedAd test_rv"},
        {"MEDIATION BANNER", true, "ShowBanner"},
        {"MEDIATION HIDE BANNER", true, "HideBanner"},
        {"MEDIATION MREC", true, "ShowMRec test"},
        {"MEDIATION HIDE MREC", true, "HideMRec"},
    };
    const AdsTestPanelRefs refs = Build();
    ASSERT_EQ(refs.Operations.size(), std::size(cases));
    Tap(*refs.Tab);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.label);
        ASSERT_EQ(refs.Operations[i].first, c.label);
        // Emptied for every row, so the comparison covers this tap alone.
        mediation.calls.clear();
        network.calls.clear();
        Tap(*refs.Operations[i].second);
        const AdsTest::ScriptedNetwork& called = c.onMediation ? mediation : network;
        const AdsTest::ScriptedNetwork& other = c.onMediation ? network : mediation;
        EXPECT_EQ(called.calls, std::vector<std::string>{c.call});
        EXPECT_TRUE(other.calls.empty());
    }
}

}  // namespace

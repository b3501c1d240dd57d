// The loading screen that keeps the remote application settings in the scrambled store: the
// sticky A/B group over several launches, the remote defaults on failure, the hub announcement
// after activation, and the short bar that opens "Gameplay" by name.
#include <gtest/gtest.h>

#include "Engine/Scenes/SceneManager.h"
#include "Game/Configurations/RemoteConfigKey.h"
#include "Kit/Database/DatabaseManager.h"
#include "Kit/Events/EventManager.h"
#include "Startup/LoadingController.h"
#include "Startup/StartupFixture.h"

namespace StartupTest {
namespace {

using Gulpa::LoadingController;
using ZarnKit::Configurations::Configs;
using ZarnKit::Database::DatabaseManager;

// Serves both as the server's answer and as the outcome, so a launch that takes the answer over
// unchanged has two equal values. The defaulted comparison lets a check compare group and delay in
// one go.
struct Applied {
    std::string Group;
    int Delay;
    friend bool operator==(const Applied&, const Applied&) = default;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Applied; elsewhere a failed comparison would print raw bytes.
void PrintTo(const Applied& a, std::ostream* os) {
    *os << "{" << a.Group << ", " << a.Delay << "}";
}

// One launch: what the server answers (nullopt: HTTP 500) and what the settings become.
struct LaunchStep {
    std::optional<Applied> Server;
    Applied Expected;
};

// Global because the event handler is a plain function and has no fixture to write to.
std::vector<std::string> g_groupsAtAnnouncement;
// Records the group as it stands at the moment of the event, which is what lets a test prove the
// order of announcement and applying. Settings that do not exist yet are recorded as a placeholder
// instead of being dereferenced.
void OnLoadingComplete() {
    g_groupsAtAnnouncement.push_back(Configs::RemoteAppConfigs
                                         ? Configs::RemoteAppConfigs->AbTestingGroup
                                         : std::string("(not loaded)"));
}

// The recorded groups outlive a test, so they are cleared before each one.
class LoadingControllerTest : public StartupTest {
protected:
    LoadingControllerTest() { g_groupsAtAnnouncement.clear(); }

    // Plays one launch and returns the settings after one second, well before the bar's three
    // seconds are over. Stored values are left alone, so successive calls act as successive
    // launches of one installation.
    Applied LaunchWith(const std::optional<Applied>& reply) {
        if (reply)
            server.ServeJson({{"ab_testing_group", reply->Group}, {"ad_delay", reply->Delay}});
        else
            server.Serve({500, "", {}, false});
        Launch<LoadingController>([this](LoadingController& c) { c._loadingRefs = view; });
        Run(1.0);
        return {Configs::RemoteAppConfigs->AbTestingGroup,
                Configs::RemoteAppConfigs->InterstitialAdDelay};
    }
};

// The group in memory stays empty while the store receives "local_default". That stored group is
// what a later launch compares the server's answer with.
TEST_F(LoadingControllerTest, AFailedFirstLaunchTakesTheRemoteDefaultsAndStoresTheLocalGroup) {
    LaunchWith(std::nullopt);
    EXPECT_EQ(Configs::RemoteAppConfigs->InterstitialAdDelay, 60);
    EXPECT_EQ(Configs::RemoteAppConfigs->QuickBreakTierData, "2;2;0.9;0.5");
    EXPECT_EQ(Configs::RemoteAppConfigs->AbTestingGroup, "");
    EXPECT_EQ(DatabaseManager::GetString("ab_testing_group", ""), "local_default");
    EXPECT_TRUE(DatabaseManager::GetBool("HasAppliedFetchedRemoteConfig", false));
    EXPECT_TRUE(g_groupsAtAnnouncement.empty());
}

// A later answer is taken when its group equals the stored one, and otherwise ignored as a whole.
// After B/45, the answer C/70 changes neither group nor delay, while B/50 moves the delay to 50.
TEST_F(LoadingControllerTest, TheGroupDecisionIsStickyOverLaunches) {
    const struct {
        const char* Name;
        std::vector<LaunchStep> Launches;
    } table[] = {
        {"first launch failed",
         {{std::nullopt, {"", 60}}, {Applied{"B", 45}, {"local_default", 60}}}},
        {"first launch fetched",
         {{Applied{"B", 45}, {"B", 45}},
          {Applied{"C", 70}, {"B", 45}},
          {Applied{"B", 50}, {"B", 50}}}},
        {"the default group",
         {{Applied{"default", 33}, {"default", 33}}, {Applied{"default", 34}, {"default", 34}}}},
    };
    for (const auto& scenario : table) {
        SCOPED_TRACE(scenario.Name);
        // Makes each scenario a new installation; without it the group stored by the one before
        // would decide the first launch.
        Engine::Preferences::DeleteAll();
        for (std::size_t i = 0; i < scenario.Launches.size(); ++i)
            EXPECT_EQ(LaunchWith(scenario.Launches[i].Server), scenario.Launches[i].Expected)
                << "launch " << i + 1;
    }
    // The store holds what the last scenario left: the matching group "default" let the delay go
    // from 33 to 34.
    EXPECT_EQ(DatabaseManager::GetString("ab_testing_group", ""), "default");
    EXPECT_EQ(DatabaseManager::GetInt("ad_delay", 0), 34);
}

// The handler must see a group other than "B", although the same launch ends with "B".
TEST_F(LoadingControllerTest, TheLoadingIsAnnouncedAfterActivationBeforeTheValuesApply) {
    ZarnKit::Events::EventManager::OnGameLoadingComplete +=
        ZarnKit::Events::Action<>(&OnLoadingComplete);
    EXPECT_EQ(LaunchWith(Applied{"B", 45}), (Applied{"B", 45}));
    ASSERT_EQ(g_groupsAtAnnouncement.size(), 1u);
    EXPECT_NE(g_groupsAtAnnouncement[0], "B");
    EXPECT_TRUE(LoggedLine(" >>>>>>>> AB_Testing = B"));
    // The event is static and would keep calling the handler in later tests. An action built from
    // the same function removes the one added above.
    ZarnKit::Events::EventManager::OnGameLoadingComplete -=
        ZarnKit::Events::Action<>(&OnLoadingComplete);
}

TEST_F(LoadingControllerTest, TheBarOpensGameplayByNameAfterThreeToFourSeconds) {
    world->SetRealTimePacing(false);
    server.Serve({200, "{}", {}, true});  // the bar does not wait for it
    Launch<LoadingController>([this](LoadingController& c) { c._loadingRefs = view; });
    const double seconds = SecondsUntilGameplay(10.0);
    EXPECT_GE(seconds, 3.0);
    // The 0.05 s leaves room for the frame that passes the four-second mark.
    EXPECT_LE(seconds, 4.05);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().Name, "Gameplay");
}

TEST_F(LoadingControllerTest, TheDefaultsCoverEveryRemoteKeyInOrder) {
    const auto& defaults = Gulpa::RemoteAppConfigStore::defaults();
    const auto keys = ZarnKit::Configurations::RemoteConfigKey::All();
    // Stops here on a size mismatch, since the loop indexes both lists by the same position.
    ASSERT_EQ(defaults.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(defaults[i].first, keys[i]);
    // The explicit 64-bit integer makes the check cover the type of the default as well as its
    // value.
    EXPECT_EQ(defaults[4].second, Platform::DefaultValue(std::int64_t{60}));  // "ad_delay"
}

}  // namespace
}  // namespace StartupTest

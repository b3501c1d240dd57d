// The facade's stored values, its component's lifecycle (creation, hub channels while active,
// resume and quit) and the factory's persistent objects.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Analytics/AnalyticsFixture.h"
#include "Analytics/UserProfileData.h"
#include "Engine/Scenes/SceneManager.h"
#include "Engine/Time/Time.h"
#include "Game/Data/GlobalPrefs.h"

using namespace AnalyticsTest;
using Gulpa::AdNetwork;
using Gulpa::AnalyticsManager;
using ZarnKit::Database::DatabaseManager;
using ZarnKit::Events::EventManager;

namespace {

using std::chrono::sys_days;
using namespace std::chrono_literals;

class AnalyticsManagerTest : public AnalyticsTest {
protected:
    // Joins call and name with a space, so an event without a name keeps a trailing one, as in
    // "initialize ".
    std::vector<std::string> Names(const std::vector<Sent>& sent) const {
        std::vector<std::string> names;
        for (const Sent& s : sent)
            names.push_back(s.Call + " " + s.Name);
        return names;
    }
    std::size_t Count(const std::vector<std::string>& lines, const std::string& line) const {
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
    }
};

TEST_F(AnalyticsManagerTest, CreationStartsBothSinksAndTheRevenueReporterInOrder) {
    std::vector<std::string> seen;
    Gulpa::Analytics::PersistentAnalyticsOptions options;
    // Runs in the middle of creation and records how far it has got. One product event and no
    // custom event mean that it is called after the first sink has started and before the second.
    options.RevenueEventsInitialize = [&] {
        seen.push_back("revenue after " + std::to_string(ProductCount()) + " product, " +
                       std::to_string(CustomCount()) + " custom");
    };
    options.FirebaseAnalyticsInitialize = [&] { seen.push_back("second listener"); };
    Create(std::move(options));

    // A single entry also shows that the FirebaseAnalyticsInitialize hook isn't called during
    // creation.
    EXPECT_EQ(seen, std::vector<std::string>{"revenue after 1 product, 0 custom"});
    EXPECT_EQ(Names(Product()), std::vector<std::string>{"initialize "});
    EXPECT_EQ(Names(CustomSent()), std::vector<std::string>{"initialize "});
    EXPECT_EQ(made.AnalyticsObject->GetComponent<AnalyticsManager>(), made.Manager);
}

TEST_F(AnalyticsManagerTest, FirstSessionIsReportedOnceAndStoresTheInstallDate) {
    // Set before Create so that the whole run sees this date. 14 February is day 31 + 14 = 45 of
    // the year, the value expected in install_day.
    world->GetSimulatedClock()->SetWallStart(sys_days{2026y / 2 / 14} + 12h);
    Create();
    // Creation has already sent "initialize"; counting from here leaves it out of the comparison.
    const std::size_t before = ProductCount();

    // The second call finds the flag stored by the first and sends nothing.
    AnalyticsManager::LogFirstSessionEvent();
    AnalyticsManager::LogFirstSessionEvent();

    EXPECT_EQ(Product(before), std::vector<Sent>{Design("first_session")});
    EXPECT_EQ(Engine::Preferences::GetString(AnalyticsManager::GaFirstSessionKey,
                                             std::string_view("absent")),
              "true");
    // The default of -1 can't be a real day or year, so a missing value would show.
    EXPECT_EQ(DatabaseManager::GetInt("install_day", -1), 45);
    EXPECT_EQ(DatabaseManager::GetInt("install_year", -1), 2026);
    // Scrambled: the plain keys do not exist.
    EXPECT_FALSE(Engine::Preferences::HasKey(std::string_view("install_day")));
}

TEST_F(AnalyticsManagerTest, AStoredFirstSessionFlagOfAnEarlierRunSendsNothing) {
    Engine::Preferences::SetString(std::string_view("GaFirstSessionKey"), std::string_view(""));
    Create();
    const std::size_t before = ProductCount();
    AnalyticsManager::LogFirstSessionEvent();
    EXPECT_TRUE(Product(before).empty());
    // The install date is stored together with the first report, so skipping the report leaves the
    // date unset as well.
    EXPECT_EQ(DatabaseManager::GetInt("install_day", -1), -1);
}

TEST_F(AnalyticsManagerTest, EveryLoadingCompletionSendsFirstSessionWhileTheLaunchGoesOutOnce) {
    // These are plain preference keys, unlike the scrambled install_day and install_year; the user
    // properties below take their year and day from them.
    Engine::Preferences::SetString(std::string_view("InstallYear"), std::string_view("2025"));
    Engine::Preferences::SetString(std::string_view("InstallDay"), std::string_view("300"));
    ZarnKit::Configurations::RemoteConfig::ab_test_group = "group_b";
    Create();
    const std::size_t product = ProductCount();
    const std::size_t custom = CustomCount();

    // Two passes stand for two completed loadings in one run. The product SDK gets both events in
    // each pass, while the custom SDK gets the launch in the first pass alone.
    for (int run = 0; run < 2; ++run) {
        AnalyticsManager::LogFirstLaunchEvent();
        AnalyticsManager::LogSessionStartEvent();
        // Levels are stored from 0 and reported from 1, so a fresh profile gives "1" in the
        // expected properties.
        AnalyticsManager::SetUserPropertiesEvent(Gulpa::GlobalPrefs::CurrentLevel() + 1);
    }

    EXPECT_EQ(Product(product),
              (std::vector<Sent>{Design("first_session"), Design("session_start"),
                                 Design("first_session"), Design("session_start")}));
    const auto userProps = Custom(
        "user_props",
        {{"install_year", "2025"}, {"install_day", "300"}, {"config", "group_b"}, {"level", "1"}});
    const auto sent = CustomSent(custom);
    // 1 + 2 x (1 + 4) = 11. The launch is at index 0, the first properties at 1 with their
    // attributes at 2 to 5, and the second properties at 6.
    ASSERT_EQ(sent.size(), 11u);  // launch, then twice the properties and four attributes
    EXPECT_EQ(sent[0], Custom("launch_first_time"));
    EXPECT_EQ(sent[1], userProps);
    EXPECT_EQ(sent[6], userProps);
    // This stored flag is what holds back the launch event on the second pass.
    EXPECT_EQ(Engine::Preferences::GetString(std::string_view("FirstSessionKeyByteBrew")), "true");
    EXPECT_EQ(Count(Logged(Engine::LogLevel::Log), " >>>>>>>>>> SESSION START <<<<<<<<<<<"), 2u);
}

TEST_F(AnalyticsManagerTest, AShownRewardedAdIsCountedAndReportedAFailedOneIsNot) {
    Create();
    const std::size_t before = ProductCount();

    // The second argument says whether the advertisement was shown. With false there is no event,
    // and the counter isn't even written, so its key stays absent.
    EventManager::DoFireRewardedVideoAdShownEvent("revive", false, AdNetwork::MaxAdNetwork);
    EXPECT_TRUE(Product(before).empty());
    EXPECT_EQ(Gulpa::UserProfileData::WatchedRewardedCount(), 0);
    EXPECT_FALSE(Engine::Preferences::HasKey(std::string_view("UserWatchedRewardedCountPrefKey")));

    EventManager::DoFireRewardedVideoAdShownEvent("revive", true, AdNetwork::MaxAdNetwork);
    EventManager::DoFireRewardedVideoAdShownEvent("multiplier", true, AdNetwork::AdmobOnly);
    // Each shown advertisement gives a design event followed by an ad event. The network appears
    // in the design name, whereas the ad event is the same for both networks apart from the
    // placement.
    EXPECT_EQ(Product(before), (std::vector<Sent>{Design("ads_rewarded_shown:revive:MaxAdNetwork"),
                                                  AdShow("rewarded_video", "revive"),
                                                  Design("ads_rewarded_shown:multiplier:AdmobOnly"),
                                                  AdShow("rewarded_video", "multiplier")}));
    // The counter is kept as text: two shown advertisements give "2".
    EXPECT_EQ(Engine::Preferences::GetString(std::string_view("UserWatchedRewardedCountPrefKey")),
              "2");
    // Starts at 1 to skip the custom SDK's own "initialize".
    EXPECT_TRUE(CustomSent(1).empty());  // the second sink only hears the ads manager
    const auto lines = Logged(Engine::LogLevel::Log);
    EXPECT_EQ(Count(lines, "RV_Watched_1"), 1u);
    EXPECT_EQ(Count(lines, "RV_Watched_2"), 1u);
}

TEST_F(AnalyticsManagerTest, AShownInterstitialIsCountedApartFromTheRewardedOnes) {
    // A rewarded count of 5 beforehand makes a mix-up visible: a shared counter would give 6
    // instead of 1 and 5.
    Gulpa::UserProfileData::SetWatchedRewardedCount(5);
    Create();
    const std::size_t before = ProductCount();
    EventManager::DoFireInterstitialShownEvent("monster_fight", AdNetwork::AdmobAdNetwork);
    EXPECT_EQ(Product(before),
              (std::vector<Sent>{Design("ads_interstitial_shown:monster_fight:AdmobAdNetwork"),
                                 AdShow("interstitial", "monster_fight")}));
    EXPECT_EQ(Gulpa::UserProfileData::WatchedInterCount(), 1);
    EXPECT_EQ(Gulpa::UserProfileData::WatchedRewardedCount(), 5);
    // The logged number is the interstitial count, 1, although the line has the same prefix as the
    // one for rewarded advertisements.
    EXPECT_EQ(Count(Logged(Engine::LogLevel::Log), "RV_Watched_1"), 1u);
}

TEST_F(AnalyticsManagerTest, TheChannelsAreHeardOnlyWhileTheObjectIsActive) {
    Create();
    // Exactly one listener on each of the four channels, so one event can't be reported twice.
    EXPECT_EQ(EventManager::OnRewardedVideoAdShown.Count(), 1u);
    EXPECT_EQ(EventManager::OnInterstitialShown.Count(), 1u);
    EXPECT_EQ(EventManager::OnShowRewardedAdUI.Count(), 1u);
    EXPECT_EQ(EventManager::OnGameLoadingComplete.ActionCount(), 1u);

    // Deactivating removes the listeners at once, without a frame in between, and the event fired
    // below goes unheard rather than being kept for later.
    made.AnalyticsObject->SetActive(false);
    EXPECT_EQ(EventManager::OnRewardedVideoAdShown.Count(), 0u);
    EXPECT_EQ(EventManager::OnInterstitialShown.Count(), 0u);
    EXPECT_EQ(EventManager::OnShowRewardedAdUI.Count(), 0u);
    EXPECT_EQ(EventManager::OnGameLoadingComplete.ActionCount(), 0u);
    const std::size_t before = ProductCount();
    EventManager::DoFireInterstitialShownEvent("p", AdNetwork::MaxAdNetwork);
    EXPECT_TRUE(Product(before).empty());

    // Switching on, off and on again would reveal a subscription that isn't removed: two listeners
    // would send four events instead of two.
    made.AnalyticsObject->SetActive(true);
    made.AnalyticsObject->SetActive(false);
    made.AnalyticsObject->SetActive(true);
    EventManager::DoFireInterstitialShownEvent("p", AdNetwork::MaxAdNetwork);
    EXPECT_EQ(Product(before).size(), 2u);  // heard once: design and ad event
    // One and not two: the interstitial fired while the object was inactive wasn't counted either.
    EXPECT_EQ(Gulpa::UserProfileData::WatchedInterCount(), 1);

    // The loading-complete and rewarded-UI channels report nothing.
    EventManager::DoFireGameLoadingCompleteEvent();
    EventManager::DoFireShowRewardedAdUIEvent("revive");
    EXPECT_EQ(Product(before).size(), 2u);
    EXPECT_EQ(CustomSent(1).size(), 0u);
}

TEST_F(AnalyticsManagerTest, ResumingStartsASessionAfterOneRealSecondOnlyWithTheStoredFlag) {
    Create();
    // One frame lets the component start before the pause and resume calls arrive.
    world->Step();
    const std::size_t before = ProductCount();

    world->SetApplicationPaused(false);  // flag absent
    // Twice the one-second delay, so silence means that nothing was scheduled and not that it is
    // merely late.
    world->RunFor(2.0);
    EXPECT_TRUE(Product(before).empty());

    // Written through DatabaseManager, so the key goes to the scrambled store and not to the plain
    // preferences.
    DatabaseManager::SetBool("AMP_FIRST_SESSION_LOGGED_KEY", true);
    // With the flag in place, pausing must still send nothing; it is resuming that starts a
    // session.
    world->SetApplicationPaused(true);
    world->RunFor(2.0);
    EXPECT_TRUE(Product(before).empty());

    Engine::Time::SetTimeScale(0.f);  // real time: a stopped game does not hold it back
    world->SetApplicationPaused(false);
    // 0.9 s and then 0.2 s more bracket the one-second delay; at 50 frames per second that leaves
    // five frames on either side.
    world->RunFor(0.9);
    EXPECT_TRUE(Product(before).empty());
    world->RunFor(0.2);
    EXPECT_EQ(Product(before), std::vector<Sent>{Design("session_start")});
    const auto lines = Logged(Engine::LogLevel::Log);
    // Finds the resume line and requires the session line directly after it, so nothing else may
    // be logged in between. The second assertion keeps the dereference below within the list.
    const auto resume = std::find(lines.begin(), lines.end(), "OnApplicationResume");
    ASSERT_NE(resume, lines.end());
    ASSERT_NE(resume + 1, lines.end());
    EXPECT_EQ(*(resume + 1), " >>>>>>>>>> SESSION START <<<<<<<<<<<");
}

TEST_F(AnalyticsManagerTest, QuittingReportsTheSessionEnd) {
    Create();
    const std::size_t before = ProductCount();
    // The event is sent during Quit itself, and the SDK objects are still registered afterwards,
    // so they can be read without another step.
    world->Quit();
    EXPECT_EQ(Product(before), std::vector<Sent>{Design("session_end")});
    // The ads manager reports it as well: twice in all, both in the file once flushed.
    AnalyticsManager::LogSessionEndEvent();
    // The lines have to be written out before the file is read; the world is still alive, so its
    // destruction hasn't done it yet.
    Gulpa::Analytics::FlushAnalytics();
    std::size_t ends = 0;
    for (const std::string& line : FileLines(LogFile("product-analytics.jsonl")))
        ends += nlohmann::json::parse(line)["name"] == "session_end";
    EXPECT_EQ(ends, 2u);
}

TEST_F(AnalyticsManagerTest, TheObjectsSurviveSceneLoadsAndKeepListening) {
    Engine::SceneManager::Register("Loading", [] {});
    Engine::SceneManager::Register("Gameplay", [] { Engine::GameObject::Create("Ground"); });
    Engine::SceneManager::LoadScene(0);
    world->Step();
    Create();
    world->Step();  // CorvokitInit marks its object on its first frame
    // Held as engine references because a raw pointer would still look valid after its object was
    // destroyed, and the checks after the load would prove nothing.
    const Engine::Ref<Engine::GameObject> analytics(made.AnalyticsObject);
    const Engine::Ref<Engine::GameObject> startup(made.StartupObject);

    Engine::SceneManager::LoadScene("Gameplay");
    world->Step();
    world->Step();
    // The new scene creates this object, so finding it shows that the load really happened;
    // without it the survival checks could pass for no reason.
    ASSERT_NE(Engine::GameObject::Find("Ground"), nullptr);
    EXPECT_TRUE(analytics);
    EXPECT_TRUE(startup);
    // The names lead back to the original objects, not to copies made by the new scene.
    EXPECT_EQ(Engine::GameObject::Find("AnalyticsManager"), made.AnalyticsObject);
    EXPECT_EQ(Engine::GameObject::Find("CorvokitInit"), made.StartupObject);
    const std::size_t before = ProductCount();
    EventManager::DoFireRewardedVideoAdShownEvent("revive", true, AdNetwork::MaxAdNetwork);
    // Two events, design and ad, mean that the one listener survived the load and wasn't added a
    // second time.
    EXPECT_EQ(Product(before).size(), 2u);
}

TEST_F(AnalyticsManagerTest, DestroyingTheObjectTakesItsStandInsOutAndWritesTheirLogs) {
    Create();
    // Gives the log an event beyond "initialize" that has to reach the file through the
    // destruction alone, as nothing here calls FlushAnalytics.
    AnalyticsManager::GameLevelStarted(0);
    Engine::DestroyImmediate(made.AnalyticsObject);
    // The registry must let go of the SDK objects along with their owner, or later calls would use
    // dangling pointers.
    EXPECT_EQ(Gulpa::Analytics::AnalyticsSdks::Product(), nullptr);
    EXPECT_EQ(Gulpa::Analytics::AnalyticsSdks::Custom(), nullptr);
    EXPECT_EQ(Gulpa::Analytics::AnalyticsSdks::Service(), nullptr);
    EXPECT_EQ(Gulpa::Analytics::AnalyticsSdks::Attribution(), nullptr);
    EXPECT_EQ(EventManager::OnRewardedVideoAdShown.Count(), 0u);
    AnalyticsManager::GameLevelStarted(1);  // dropped, no crash
    const auto lines = FileLines(LogFile("product-analytics.jsonl"));
    // "initialize" and the first "level_started" make two lines; the call after the destruction
    // adds none.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["name"], "level_started");
}

}  // namespace

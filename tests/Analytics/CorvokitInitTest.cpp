// The start-up companion: the mediation SDK's initialised event arrives on the SDK's thread and
// the second start of the sinks runs on the main thread; the product SDK follows the paid
// impressions once however often it is started.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Analytics/AnalyticsFixture.h"
#include "Platform/Ads/AdSettings.h"
#include "Platform/Ads/MediationSdk.h"

using namespace AnalyticsTest;
using Gulpa::CorvokitInit;

namespace {

class CorvokitInitTest : public AnalyticsTest {
protected:
    // A mediation SDK of the built-in settings; its initialised event noted by its thread.
    void MakeMediation() {
        mediation = std::make_unique<Platform::MediationSdk>();
        settings = Platform::ReadMediationSettings();
        mediation->SetSdkKey(settings.SdkKey);
    }
    // The callback records its thread and the product count at that moment, so a test can check
    // afterwards where and in which order it ran. It captures this, so it must not be called after
    // the fixture is gone.
    Gulpa::Analytics::PersistentAnalyticsOptions Options() {
        Gulpa::Analytics::PersistentAnalyticsOptions options;
        options.FirebaseAnalyticsInitialize = [this] {
            secondListenerThreads.push_back(std::this_thread::get_id());
            secondListenerProductCount = ProductCount();
        };
        return options;
    }
    // Counts the starts of the product sink: one comes from creation and a second after the
    // mediation SDK's event, so the tests expect 1 and then 2.
    std::size_t Initializes() const {
        std::size_t n = 0;
        for (const Sent& s : Product())
            n += s.Call == "initialize";
        return n;
    }
    std::size_t Impressions() const {
        std::size_t n = 0;
        for (const Sent& s : Product())
            n += s.Call == "impression";
        return n;
    }

    // The order matters. First the registered pointer is cleared, then the world goes with its
    // subscribed companion, and only then the SDK it listened to. Left to C++, mediation, a member
    // of this derived class, would be destroyed before the base's world.
    ~CorvokitInitTest() override {
        Gulpa::Analytics::AnalyticsSdks::SetMediation(nullptr);
        world.reset();
        mediation.reset();
    }

    std::unique_ptr<Platform::MediationSdk> mediation;
    Platform::MediationSettings settings;
    std::vector<std::thread::id> secondListenerThreads;
    std::size_t secondListenerProductCount = 0;
};

TEST_F(CorvokitInitTest, TheInitialisedEventIsHandledOnTheMainThreadAfterItArrives) {
    MakeMediation();
    auto options = Options();
    options.Mediation = mediation.get();
    Create(std::move(options));
    EXPECT_EQ(Initializes(), 1u);  // at the analytics component's creation
    world->Step();                 // first frame: the companion subscribes
    ASSERT_TRUE(CorvokitInit::Subscribed());
    EXPECT_EQ(mediation->Events().Initialized.Count(), 1u);

    mediation->Initialize();  // answers after 0.8 s on the delivery thread
    // 0.7 s is short of the 0.8 s answer and the next 0.2 s takes the total past it, so the second
    // start is tied to the event and not to the Initialize() call itself.
    world->RunFor(0.7);
    EXPECT_EQ(Initializes(), 1u);
    world->RunFor(0.2);
    EXPECT_EQ(Initializes(), 2u);
    ASSERT_EQ(secondListenerThreads.size(), 1u);
    EXPECT_EQ(secondListenerThreads[0], std::this_thread::get_id());
    // The product sink is started before the second listener.
    EXPECT_EQ(secondListenerProductCount, ProductCount());
}

TEST_F(CorvokitInitTest, AMediationSdkRegisteredLaterIsStillFollowed) {
    Create(Options());
    // No SDK is registered during these three frames, so the companion has to look again on later
    // ones; a single Step after SetMediation must be enough for it to subscribe.
    world->RunFrames(3);
    EXPECT_FALSE(CorvokitInit::Subscribed());

    MakeMediation();
    Gulpa::Analytics::AnalyticsSdks::SetMediation(mediation.get());
    world->Step();
    EXPECT_TRUE(CorvokitInit::Subscribed());
    mediation->Initialize();
    world->RunFor(1.0);
    EXPECT_EQ(Initializes(), 2u);
    EXPECT_EQ(secondListenerThreads.size(), 1u);
}

TEST_F(CorvokitInitTest, ASecondCompanionDoesNotSubscribeAgain) {
    MakeMediation();
    auto options = Options();
    options.Mediation = mediation.get();
    Create(std::move(options));
    world->Step();
    // The first companion already holds the subscription when this one starts, so the handler
    // count must stay 1 and one Initialize() must reach the second listener once.
    Engine::Instantiate(Engine::Template{
        "CorvokitInit", [](Engine::GameObject& root) { root.AddComponent<CorvokitInit>(); }});
    world->Step();
    EXPECT_EQ(mediation->Events().Initialized.Count(), 1u);
    mediation->Initialize();
    world->RunFor(1.0);
    EXPECT_EQ(secondListenerThreads.size(), 1u);
}

TEST_F(CorvokitInitTest, PaidImpressionsAreLoggedOnceAfterBothStarts) {
    MakeMediation();
    auto options = Options();
    options.Mediation = mediation.get();
    Create(std::move(options));
    world->Step();
    mediation->Initialize();
    world->RunFor(1.0);
    ASSERT_EQ(Initializes(), 2u);

    // Scripted before CreateBanner, so that the load finds its outcome ready: a fill after 0.3 s,
    // inside the 0.5 s run that follows.
    mediation->Simulation().ScriptLoads(Platform::AdKind::Banner,
                                        {Platform::LoadOutcome::Fill(0.3)});
    mediation->CreateBanner(settings.BannerUnit, Platform::ViewPosition::Bottom);
    world->RunFor(0.5);
    mediation->ShowBanner(settings.BannerUnit);
    world->RunFor(0.5);
    made.Sdks->Product().Log().Flush();
    // The product sink has been started twice by now; a subscription for each start would give 2
    // here.
    EXPECT_EQ(Impressions(), 1u);
}

}  // namespace

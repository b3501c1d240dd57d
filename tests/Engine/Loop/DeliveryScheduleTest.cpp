/*
 * Tests the schedule that runs posted callbacks at their due time, away from the main thread and
 * in posting order within a channel. Tests open channels on the world's shared schedule, post
 * callbacks with a delay in seconds and step the world until simulated time reaches them.
 * Callbacks made by Ran::Note append to one list under a mutex, and the test thread reads copies
 * of it. The last two tests build their own World, one to end it early, the other to run on the
 * system clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Log/Debug.h"
#include "Engine/Loop/DeliverySchedule.h"
#include "Engine/WorldFixture.h"

using namespace Engine;

namespace {

// Deliveries as they ran: what, and whether on the main thread.
struct Ran {
    std::mutex mutex;
    std::vector<std::string> items;
    bool onMain = false;
    // Taken when the Ran is built, so a Ran has to be created on the test's own thread for onMain
    // to mean anything.
    std::thread::id main = std::this_thread::get_id();

    // The callback holds a pointer to this Ran, which must therefore outlive the delivery.
    std::function<void()> Note(std::string what) {
        return [this, what] {
            std::lock_guard lock(mutex);
            items.push_back(what);
            onMain |= std::this_thread::get_id() == main;
        };
    }
    std::vector<std::string> Items() {
        std::lock_guard lock(mutex);
        return items;
    }
};

using DeliveryScheduleTest = EngineTest::WorldTest;

TEST_F(DeliveryScheduleTest, DueDeliveriesRunOnTheWorkerBeforeTheFrameGoesOn) {
    Ran ran;
    DeliveryChannel channel = world.SharedDeliveries()->OpenChannel();
    channel.Post(0.1, ran.Note("late"));
    channel.Post(0.0, ran.Note("soon"));  // the channel's order: after "late"
    std::vector<std::string> seenByUpdate;
    // The copy is taken inside the frame, which shows that the deliveries had finished before this
    // stage and not merely by the time Step returned.
    world.SetInputStage([&] { seenByUpdate = ran.Items(); });
    world.RunFrames(4);  // 0.08 s
    EXPECT_TRUE(ran.Items().empty());
    world.Step();  // 0.1 s: both are due; the frame's stages see them
    EXPECT_EQ(seenByUpdate, (std::vector<std::string>{"late", "soon"}));
    EXPECT_FALSE(ran.onMain);
    EXPECT_EQ(world.SharedDeliveries()->Pending(), 0u);
}

TEST_F(DeliveryScheduleTest, ChannelsInterleaveByDueTimeThenByPosting) {
    Ran ran;
    auto schedule = world.SharedDeliveries();
    DeliveryChannel a = schedule->OpenChannel();
    DeliveryChannel b = schedule->OpenChannel();
    a.Post(0.5, ran.Note("a1"));
    b.Post(0.1, ran.Note("b1"));
    a.Post(0.1, ran.Note("a2"));  // held behind a1
    b.Post(0.5, ran.Note("b2"));
    b.Post(0.1, ran.Note("b3"));  // held behind b2, posted after it
    world.RunFor(1.0);
    // At 0.1 s only b1 is free to run. At 0.5 s a1 releases a2, which was posted before b2 and so
    // goes ahead of it; b3 follows b2.
    EXPECT_EQ(ran.Items(), (std::vector<std::string>{"b1", "a1", "a2", "b2", "b3"}));
}

TEST_F(DeliveryScheduleTest, ADeliveryMayPostMore) {
    Ran ran;
    DeliveryChannel channel = world.SharedDeliveries()->OpenChannel();
    channel.Post(0.02, [&] {
        ran.Note("first")();
        channel.Post(0.0, ran.Note("same frame"));
        // Posted at 0.02 s and so due at 0.06 s: the second step ends at 0.04 s and leaves it
        // waiting, the third reaches it.
        channel.Post(0.04, ran.Note("later"));
    });
    world.Step();
    EXPECT_EQ(ran.Items(), (std::vector<std::string>{"first", "same frame"}));
    world.Step();
    EXPECT_EQ(ran.Items().size(), 2u);
    world.Step();
    EXPECT_EQ(ran.Items().back(), "later");
}

TEST_F(DeliveryScheduleTest, TimeIsTheFramesTimeOnASimulatedClock) {
    auto schedule = world.SharedDeliveries();
    Clock().Advance(0.5);
    EXPECT_DOUBLE_EQ(schedule->Now(), 0.0);  // not before the frame has taken its time
    world.RunFrame();
    EXPECT_DOUBLE_EQ(schedule->Now(), 0.5);
}

TEST_F(DeliveryScheduleTest, AFailingDeliveryIsLoggedAndTheOthersRun) {
    std::vector<std::string> errors;
    Debug::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error)
            errors.emplace_back(line);
    });
    Ran ran;
    DeliveryChannel channel = world.SharedDeliveries()->OpenChannel();
    channel.Post(0.0, [] { throw std::runtime_error("boom"); });
    channel.Post(0.0, ran.Note("after"));
    world.Step();
    // Comes before the ASSERT below, which can leave the test early, because the sink refers to
    // the local errors.
    Debug::Reset();
    EXPECT_EQ(ran.Items(), std::vector<std::string>{"after"});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST(DeliveryScheduleShutdown, PendingAndLaterDeliveriesAreDropped) {
    Ran ran;
    DeliveryChannel channel;
    {
        World world;
        channel = world.SharedDeliveries()->OpenChannel();
        channel.Post(0.0, ran.Note("pending"));
    }
    // The channel has outlived its world here, and posting to it must neither crash nor run the
    // callback.
    channel.Post(0.0, ran.Note("after"));
    EXPECT_TRUE(ran.Items().empty());
}

TEST(DeliveryScheduleSystemClock, TheWorkerDeliversAtRealTime) {
    World world(std::make_unique<SystemClock>());
    std::promise<std::thread::id> delivered;
    auto future = delivered.get_future();
    world.SharedDeliveries()->OpenChannel().Post(
        0.01, [&] { delivered.set_value(std::this_thread::get_id()); });
    // No frame runs: the worker keeps the time itself.
    ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_NE(future.get(), std::this_thread::get_id());
}

}  // namespace

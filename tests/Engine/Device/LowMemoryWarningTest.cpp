// The low-memory warning as the world polls it, on the simulated clock with a faked reading of
// the kernel's available memory (threshold 150 MB, a poll every 2 s by default).
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "Engine/Device/Device.h"
#include "Engine/Resources/Settings.h"
#include "Engine/WorldFixture.h"

namespace {

using Engine::Device;

class LowMemoryWarningTest : public EngineTest::WorldTest {
protected:
    ~LowMemoryWarningTest() override {
        Device::Reset();
        Engine::Settings::Reset();
    }
    static void Available(std::optional<long long> mb) {
        // The outer optional is filled in both cases, so the override is in force; an empty inner
        // one plays an unreadable reading. Megabytes become kilobytes: 150 gives 153600.
        Device::OverrideAvailableMemoryKb(std::optional<std::optional<long long>>(
            mb ? std::optional<long long>(*mb * 1024) : std::nullopt));
    }
    // The handler keeps a reference, so the counter must outlive every later step of the world.
    // Dropping the returned token leaves the handler subscribed.
    Engine::LowMemoryWarning::Token Count(int& warnings) {
        return world.LowMemory().Subscribe([&warnings] { ++warnings; });
    }
};

TEST_F(LowMemoryWarningTest, WarnsOncePerCrossingAtThePollRate) {
    struct Phase {
        const char* What;
        std::optional<long long> AvailableMb;
        double Seconds;
        int WarningsAfter;
    };
    // The phases share one world, so each row depends on the state left by the rows before it.
    // Every phase outlasts the 2 s poll interval, so its reading is taken at least once.
    const std::vector<Phase> phases = {
        {"plenty", 4000, 5.0, 0},
        {"just above the threshold", 151, 3.0, 0},
        {"falls under it: one warning, however many polls follow", 100, 9.0, 1},
        {"exactly at the threshold arms it again", 150, 3.0, 1},
        {"under again: a second warning", 20, 5.0, 2},
        {"an unreadable reading neither warns nor arms", std::nullopt, 5.0, 2},
        {"still low after it: no new warning", 20, 5.0, 2},
    };
    int warnings = 0;
    Count(warnings);
    for (const Phase& phase : phases) {
        Available(phase.AvailableMb);
        world.RunFor(phase.Seconds);
        EXPECT_EQ(warnings, phase.WarningsAfter) << phase.What;
    }
}

TEST_F(LowMemoryWarningTest, AReadingIsTakenOnlyEveryPollInterval) {
    Engine::Settings::Set("Engine.LowMemory.PollSeconds", 10.0);
    int warnings = 0;
    Count(warnings);
    Available(4000);
    world.Step();  // the first poll
    Available(50);
    // The first poll came with the single step, the next is due 10 s later: 9.5 s falls short of
    // it, and one more second passes it.
    world.RunFor(9.5);
    EXPECT_EQ(warnings, 0) << "the drop must wait for the next poll";
    world.RunFor(1.0);
    EXPECT_EQ(warnings, 1);
}

TEST_F(LowMemoryWarningTest, UnsubscribedHandlersAreNotCalled) {
    int kept = 0, removed = 0, selfRemoved = 0;
    Count(kept);
    const auto token = Count(removed);
    Engine::LowMemoryWarning::Token self = 0;
    // The handler captures self by reference because the token is known only once Subscribe has
    // returned. It then unsubscribes from inside its own call.
    self = world.LowMemory().Subscribe([&] {
        ++selfRemoved;
        world.LowMemory().Unsubscribe(self);
    });
    world.LowMemory().Unsubscribe(token);
    // 50 warns, 4000 arms again and 50 warns a second time: two calls for the kept handler, one
    // for the handler that removed itself.
    for (long long mb : {50, 4000, 50}) {
        Available(mb);
        world.RunFor(3.0);
    }
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(selfRemoved, 1);
    EXPECT_EQ(world.LowMemory().SubscriberCount(), 1u);
}

}  // namespace

// A held real-time pace keeps the simulated clock from running ahead of real time.
#include <gtest/gtest.h>

#include <chrono>

#include "Engine/Loop/RealTimePace.h"
#include "Engine/WorldFixture.h"

namespace EngineTest {
namespace {

double RealSecondsOf(Engine::World& world, int frames) {
    const auto start = std::chrono::steady_clock::now();
    world.RunFrames(frames);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class RealTimePaceTest : public WorldTest {};

TEST_F(RealTimePaceTest, StepsKeepToRealTimeOnlyWhileAHoldLives) {
    world.Step();
    EXPECT_LT(RealSecondsOf(world, 50), 0.5);  // one simulated second, far faster than real
    {
        Engine::RealTimeHold hold(world.SharedPace());
        EXPECT_TRUE(world.SharedPace()->Held());
        EXPECT_GE(RealSecondsOf(world, 5), 0.08);  // five frames of 20 ms
        Engine::RealTimeHold moved = std::move(hold);
        EXPECT_TRUE(world.SharedPace()->Held());
        world.SetRealTimePacing(false);
        EXPECT_LT(RealSecondsOf(world, 50), 0.5);
        world.SetRealTimePacing(true);
    }
    EXPECT_FALSE(world.SharedPace()->Held());
    EXPECT_LT(RealSecondsOf(world, 50), 0.5);
}

}  // namespace
}  // namespace EngineTest

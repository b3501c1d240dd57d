#pragma once
// A fresh world on a simulated clock for every test, stepped at 50 frames per second.
#include <gtest/gtest.h>

#include "Engine/Loop/Application.h"
#include "Engine/Loop/World.h"

namespace EngineTest {

class WorldTest : public ::testing::Test {
protected:
    WorldTest() { Engine::Application::SetTargetFrameRate(50); }
    ~WorldTest() override { Engine::Application::SetTargetFrameRate(-1); }

    Engine::SimulatedClock& Clock() { return *world.GetSimulatedClock(); }

    Engine::World world;
};

}  // namespace EngineTest

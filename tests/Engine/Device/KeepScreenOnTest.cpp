/*
 * Checks that the static keep-screen-on flag is off after a reset, follows each set, and is
 * cleared by a reset even while it is on.
 */
#include <gtest/gtest.h>

#include "Engine/Device/Device.h"

namespace {

TEST(KeepScreenOnTest, OffAtStartKeptWhenSetAndClearedByReset) {
    Engine::Device::Reset();
    EXPECT_FALSE(Engine::Device::KeepScreenOn());
    Engine::Device::SetKeepScreenOn(true);
    EXPECT_TRUE(Engine::Device::KeepScreenOn());
    Engine::Device::SetKeepScreenOn(false);
    EXPECT_FALSE(Engine::Device::KeepScreenOn());
    Engine::Device::SetKeepScreenOn(true);
    Engine::Device::Reset();
    EXPECT_FALSE(Engine::Device::KeepScreenOn());
}

}  // namespace

/*
 * Sends one message of each log type through LogSystem and checks which ones reach the captured
 * log, and at what level. The base fixture resets the platform and the static log settings around
 * each test.
 */
#include <gtest/gtest.h>

#include "Kit/KitTestSupport.h"
#include "Kit/Log/LogSystem.h"

using namespace ZarnKit::Log;
using Engine::LogLevel;

namespace {

class LogSystemTest : public KitTest::KitTest {};

void LogEveryType() {
    LogSystem::Log(LogType::Error, "error");
    LogSystem::Log(LogType::Assert, "assert");
    LogSystem::Log(LogType::Warning, "warning");
    LogSystem::Log(LogType::Log, "log");
    LogSystem::Log(LogType::Exception, "exception");
}

}  // namespace

TEST_F(LogSystemTest, DesktopShowsEveryMessageAtItsLevel) {
    Engine::Device::SetPlatform(Engine::RuntimePlatform::Desktop);
    LogEveryType();
    ASSERT_EQ(log.Lines.size(), 5u);
    EXPECT_EQ(log.At(LogLevel::Error), std::vector<std::string>{"error"});
    EXPECT_EQ(log.At(LogLevel::Warning), std::vector<std::string>{"warning"});
    // Assert and Exception messages come out at the plain Log level, not as errors.
    EXPECT_EQ(log.At(LogLevel::Log), (std::vector<std::string>{"assert", "log", "exception"}));
}

TEST_F(LogSystemTest, MobileShowsMessagesOnlyWhenLogsOnDeviceAreOn) {
    Engine::Device::SetPlatform(Engine::RuntimePlatform::Mobile);
    EXPECT_FALSE(LogSystem::ShowLogsOnDevice);
    LogEveryType();
    // Even errors are dropped on mobile while the flag is off.
    EXPECT_TRUE(log.Lines.empty());
    LogSystem::ShowLogsOnDevice = true;
    LogEveryType();
    EXPECT_EQ(log.Lines.size(), 5u);
}

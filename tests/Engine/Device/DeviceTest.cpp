/*
 * Checks the device readings and the data and cache folder paths. Memory tests write a small text
 * in the kernel's format and point Device at it, so the parsed numbers are known beforehand.
 * Device and Paths hold static state that would leak into the next test, so the fixture's
 * destructor resets both and deletes its folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Engine/Device/Device.h"

using namespace Engine;

namespace {

class DeviceTest : public ::testing::Test {
protected:
    ~DeviceTest() override {
        Device::Reset();
        Paths::Reset();
        std::filesystem::remove_all(_dir);
    }
    std::filesystem::path WriteMemInfo(const std::string& text) {
        std::filesystem::create_directories(_dir);
        const auto file = _dir / "meminfo";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned.
        std::ofstream(file) << text;
        return file;
    }
    std::filesystem::path _dir =
        std::filesystem::temp_directory_path() / ("gulpa-device-" + std::to_string(::getpid()));
};

TEST_F(DeviceTest, MemoryComesFromTheKernelsMemoryInformation) {
    Device::SetMemoryInfoFile(
        WriteMemInfo("MemTotal:        8000000 kB\n"
                     "MemFree:          100000 kB\n"
                     "MemAvailable:    2048000 kB\n"));
    EXPECT_EQ(Device::AvailableMemoryKb(), 2048000);
    // Integer division: 8000000 / 1024 is 7812.5, so 7812 MB is expected.
    EXPECT_EQ(Device::TotalMemoryMb(), 8000000 / 1024);
}

TEST_F(DeviceTest, UnreadableOrIncompleteMemoryInformationIsAFailure) {
    // A value that is not a number must give no reading at all, not 0, which would look like
    // exhausted memory.
    Device::SetMemoryInfoFile(WriteMemInfo("MemTotal: 1000 kB\nMemAvailable: lots\n"));
    EXPECT_EQ(Device::AvailableMemoryKb(), std::nullopt);
    Device::SetMemoryInfoFile(_dir / "missing");
    EXPECT_EQ(Device::AvailableMemoryKb(), std::nullopt);
    EXPECT_GT(Device::TotalMemoryMb(), 0);  // falls back to the system's page count
}

TEST_F(DeviceTest, RealMachineReportsSomething) {
    EXPECT_TRUE(Device::AvailableMemoryKb().has_value());
    const auto r = Device::InternetReachability();
    EXPECT_TRUE(r == NetworkReachability::NotReachable ||
                r == NetworkReachability::ViaLocalAreaNetwork);
}

TEST_F(DeviceTest, OverridesWinUntilReset) {
    // The typed empty optional overrides the reading with "unreadable"; it does not mean "no
    // override".
    Device::OverrideAvailableMemoryKb(std::optional<long long>{});
    Device::OverrideReachability(NetworkReachability::NotReachable);
    Device::SetPlatform(RuntimePlatform::Mobile);
    EXPECT_EQ(Device::AvailableMemoryKb(), std::nullopt);
    EXPECT_EQ(Device::InternetReachability(), NetworkReachability::NotReachable);
    EXPECT_TRUE(Device::IsMobilePlatform());
    Device::Reset();
    EXPECT_FALSE(Device::IsMobilePlatform());
}

TEST_F(DeviceTest, DataDirOverridePutsEverythingBelowIt) {
    setenv("XDG_DATA_HOME", "/xdg/data", 1);
    // A relative path does not count, so the cache falls back to .cache under HOME.
    setenv("XDG_CACHE_HOME", "relative/is/ignored", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(Paths::PersistentDataPath(), "/xdg/data/gulpa");
    EXPECT_EQ(Paths::TemporaryCachePath(), "/home/player/.cache/gulpa");
    Paths::SetDataDir("/tmp/run");
    EXPECT_EQ(Paths::PersistentDataPath(), "/tmp/run");
    EXPECT_EQ(Paths::TemporaryCachePath(), "/tmp/run/cache");
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CACHE_HOME");
}

}  // namespace

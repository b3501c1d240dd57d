/*
 * Answers queries about memory, network, platform and screen, and picks the folders for user data.
 * The Device methods share one DeviceState, built on first use; memory and reachability queries
 * return an override from it if set, and otherwise ask the system again on each call. The folder
 * override is kept apart from that state, so Device::Reset leaves it alone and Paths::Reset clears
 * it.
 */
#include "Engine/Device/Device.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace Engine {

namespace {

struct DeviceState {
    // The outer optional says whether there is an override, the inner one is the answer: an outer
    // value holding nullopt makes AvailableMemoryKb report unreadable memory without opening the
    // file.
    std::optional<std::optional<long long>> availableKb;
    std::optional<long long> totalMb;
    std::optional<NetworkReachability> reachability;
    RuntimePlatform platform = RuntimePlatform::Desktop;
    int screenWidth = 1080;
    int screenHeight = 1920;
    bool keepScreenOn = false;
    std::filesystem::path memInfo = "/proc/meminfo";
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

// The value in kB of one "Name:   12345 kB" line of the kernel's memory information.
std::optional<long long> MemInfoValueKb(const std::filesystem::path& file,
                                        const std::string& name) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // Matches at the line's start only, and with the colon, so a longer field name that begins
        // with the same letters is not taken.
        if (line.rfind(name + ":", 0) != 0)
            continue;
        std::istringstream fields(line.substr(name.size() + 1));
        long long kb = -1;
        // Extraction skips the leading blanks and stops before the unit, so "   12345 kB" gives
        // 12345.
        if (fields >> kb && kb >= 0)
            return kb;
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::optional<long long> Device::AvailableMemoryKb() {
    if (State().availableKb)
        return *State().availableKb;
    return MemInfoValueKb(State().memInfo, "MemAvailable");
}

long long Device::TotalMemoryMb() {
    if (State().totalMb)
        return *State().totalMb;
    // The division rounds down: 2047 kB gives 1 MB.
    if (auto kb = MemInfoValueKb(State().memInfo, "MemTotal"))
        return *kb / 1024;
    // Used when the file gives no MemTotal value: 262144 pages of 4096 bytes make 1024 MB. The
    // result is 0 when sysconf gives no usable numbers either.
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && pageSize > 0)
        return static_cast<long long>(pages) * pageSize / (1024 * 1024);
    return 0;
}

NetworkReachability Device::InternetReachability() {
    if (State().reachability)
        return *State().reachability;
    ifaddrs* list = nullptr;
    // A failed query counts as not reachable; there is no list to free in that case.
    if (getifaddrs(&list) != 0)
        return NetworkReachability::NotReachable;
    bool reachable = false;
    for (ifaddrs* a = list; a && !reachable; a = a->ifa_next) {
        const unsigned flags = a->ifa_flags;
        const bool usable = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
        // ifa_addr can be null for an interface without an address, so it is tested before its
        // family is read.
        const bool hasAddress = a->ifa_addr && (a->ifa_addr->sa_family == AF_INET ||
                                                a->ifa_addr->sa_family == AF_INET6);
        reachable = usable && hasAddress;
    }
    freeifaddrs(list);
    // The kind of interface is not examined, so ViaCarrierDataNetwork comes only from an override.
    return reachable ? NetworkReachability::ViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

RuntimePlatform Device::Platform() {
    return State().platform;
}
int Device::ScreenWidth() {
    return State().screenWidth;
}
int Device::ScreenHeight() {
    return State().screenHeight;
}
bool Device::KeepScreenOn() {
    return State().keepScreenOn;
}
void Device::SetKeepScreenOn(bool keepOn) {
    State().keepScreenOn = keepOn;
}

void Device::OverrideAvailableMemoryKb(std::optional<std::optional<long long>> kb) {
    State().availableKb = kb;
}
void Device::OverrideTotalMemoryMb(std::optional<long long> mb) {
    State().totalMb = mb;
}
void Device::OverrideReachability(std::optional<NetworkReachability> reachability) {
    State().reachability = reachability;
}
void Device::SetPlatform(RuntimePlatform platform) {
    State().platform = platform;
}
void Device::SetScreenSize(int width, int height) {
    // The size is taken as a pair or not at all: (0, 1920) changes neither value.
    if (width > 0 && height > 0) {
        State().screenWidth = width;
        State().screenHeight = height;
    }
}
void Device::SetMemoryInfoFile(std::filesystem::path file) {
    State().memInfo = std::move(file);
}
void Device::Reset() {
    // Besides the overrides, this restores the default platform, screen size, screen-on flag and
    // memory file path.
    State() = DeviceState();
}

// ---- paths
// ----------------------------------------------------------------------------------------

namespace {

std::optional<std::filesystem::path>& DataDirOverride() {
    static std::optional<std::filesystem::path> dir;
    return dir;
}

// $variable/gulpa when the variable is set to an absolute path, else $HOME/fallback/gulpa.
std::filesystem::path XdgFolder(const char* variable, const char* homeFallback) {
    // An empty or relative value fails the '/' test and falls through to the home folder.
    if (const char* value = std::getenv(variable); value && value[0] == '/')
        return std::filesystem::path(value) / "gulpa";
    const char* home = std::getenv("HOME");
    // With HOME unset or empty, the cache folder becomes /tmp/.cache/gulpa.
    const std::filesystem::path base = home && home[0] ? home : "/tmp";
    return base / homeFallback / "gulpa";
}

}  // namespace

std::filesystem::path Paths::PersistentDataPath() {
    if (DataDirOverride())
        return *DataDirOverride();
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path Paths::TemporaryCachePath() {
    // With the override /data, persistent files go to /data and the cache to /data/cache.
    if (DataDirOverride())
        return *DataDirOverride() / "cache";
    return XdgFolder("XDG_CACHE_HOME", ".cache");
}

void Paths::SetDataDir(std::optional<std::filesystem::path> dir) {
    DataDirOverride() = std::move(dir);
}
void Paths::Reset() {
    DataDirOverride().reset();
}

}  // namespace Engine

#pragma once
// Facts about the device the game runs on. Each can be overridden (tests, command line); an
// override stays until cleared by Reset.
#include <filesystem>
#include <optional>

namespace Engine {

enum class RuntimePlatform { Desktop, Mobile };
enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

class Device {
public:
    // Available memory in kB from the kernel's memory information; nullopt when it can't be read.
    static std::optional<long long> AvailableMemoryKb();
    // Total system memory in MB.
    static long long TotalMemoryMb();
    // From the network interfaces: any interface that is up, running, not loopback and has an
    // address counts as a local network. No server is contacted.
    static NetworkReachability InternetReachability();
    static RuntimePlatform Platform();
    static bool IsMobilePlatform() { return Platform() == RuntimePlatform::Mobile; }
    static int ScreenWidth();
    static int ScreenHeight();
    // Whether the game asks the device never to dim or lock the screen while it runs (off at
    // start). Headless runs only keep the flag; the window reads it to hold the screen saver off.
    static bool KeepScreenOn();
    static void SetKeepScreenOn(bool keepOn);

    static void OverrideAvailableMemoryKb(std::optional<std::optional<long long>> kb);
    static void OverrideTotalMemoryMb(std::optional<long long> mb);
    static void OverrideReachability(std::optional<NetworkReachability> reachability);
    static void SetPlatform(RuntimePlatform platform);
    static void SetScreenSize(int width, int height);
    // Reads the memory information from this file instead of /proc/meminfo.
    static void SetMemoryInfoFile(std::filesystem::path file);
    static void Reset();
};

// The folders of user data: persistent data (preferences, logs) and the temporary cache. XDG
// folders by default; one data-dir override puts both below it.
class Paths {
public:
    static std::filesystem::path PersistentDataPath();
    static std::filesystem::path TemporaryCachePath();
    static void SetDataDir(std::optional<std::filesystem::path> dir);
    static void Reset();
};

}  // namespace Engine

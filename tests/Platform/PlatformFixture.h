/*
 * Points process-wide engine and platform state at a temporary folder and captures the log for the
 * length of one test, then puts everything back so the next test inherits nothing. The log sink
 * and the readers Logged and AllLogged share one mutex, and the readers return copies, so lines
 * may come from other threads while a test looks at them. Arrivals is a separate collector with
 * the same locking for results delivered off the main thread.
 */
#pragma once
// A world on a simulated clock (50 frames per second), a private data folder, the settings as
// built in, an empty ad screen and secret registry, and every log line captured.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Device/Device.h"
#include "Engine/Log/Debug.h"
#include "Engine/Resources/Settings.h"
#include "Engine/WorldFixture.h"
#include "Platform/Ads/AdScreen.h"
#include "Platform/Common/Secrets.h"

namespace PlatformTest {

// What arrived, in order, and on which thread; filled from the delivery worker.
class Arrivals {
public:
    void Add(std::string what) {
        std::lock_guard lock(_mutex);
        _items.push_back(std::move(what));
        if (std::this_thread::get_id() == _main)
            _onMain = true;
    }
    // Empties the list only; an arrival already seen on the main thread stays on record.
    void Clear() {
        std::lock_guard lock(_mutex);
        _items.clear();
    }
    std::vector<std::string> Items() const {
        std::lock_guard lock(_mutex);
        return _items;
    }
    bool AnyOnMainThread() const {
        std::lock_guard lock(_mutex);
        return _onMain;
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _items;
    // Whichever thread constructs the object counts as the main one, so construct it on the test's
    // own thread.
    std::thread::id _main = std::this_thread::get_id();
    bool _onMain = false;
};

class StandInTest : public EngineTest::WorldTest {
protected:
    // The sink is installed last, so lines logged by the resets above it are not captured.
    StandInTest() {
        std::filesystem::remove_all(DataDir);
        Engine::Paths::SetDataDir(DataDir);
        Engine::Settings::Reset();
        Platform::AdScreen::Reset();
        Platform::Secrets::Reset();
        Engine::Debug::SetSink([this](Engine::LogLevel level, std::string_view line) {
            std::lock_guard lock(_logMutex);
            _logged.push_back({level, std::string(line)});
        });
    }
    // The sink captures this object, so it is taken away first, before the members it writes to
    // are destroyed.
    ~StandInTest() override {
        Engine::Debug::Reset();
        Platform::AdScreen::Reset();
        Platform::Secrets::Reset();
        Engine::Settings::Reset();
        Engine::Paths::Reset();
        std::filesystem::remove_all(DataDir);
    }

    std::vector<std::string> Logged(Engine::LogLevel level) const {
        std::lock_guard lock(_logMutex);
        std::vector<std::string> lines;
        for (const auto& [l, text] : _logged)
            if (l == level)
                lines.push_back(text);
        return lines;
    }
    std::vector<std::string> AllLogged() const {
        std::lock_guard lock(_logMutex);
        std::vector<std::string> lines;
        for (const auto& entry : _logged)
            lines.push_back(entry.second);
        return lines;
    }

    // The process id keeps test processes running side by side apart. Tests within one process
    // share the path, hence the removal at both ends.
    const std::filesystem::path DataDir =
        std::filesystem::temp_directory_path() / ("gulpa-platform-" + std::to_string(::getpid()));

private:
    mutable std::mutex _logMutex;
    std::vector<std::pair<Engine::LogLevel, std::string>> _logged;
};

}  // namespace PlatformTest

/*
 * Turns what the SDK logs recorded into plain Sent values that tests compare with expected ones
 * built by Design, AdShow, Custom and Placement. A test usually creates the objects, notes the
 * current event count, acts, and passes that count as from so that start-up events are left out.
 * The fixture owns the world and the log sink, and its constructor and destructor put the static
 * state back in an order that matters.
 */
#pragma once
// A world on a simulated clock (50 frames per second) with a private data folder, fresh static
// state (preferences in memory, hub, scrambled store, remote settings, analytics registry), every
// log line captured, and helpers to read what the analytics stand-ins were sent.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Analytics/PersistentAnalytics.h"
#include "Engine/Device/Device.h"
#include "Engine/Log/Debug.h"
#include "Engine/Loop/Application.h"
#include "Engine/Loop/World.h"
#include "Engine/Prefs/Preferences.h"
#include "Engine/Resources/Settings.h"
#include "Game/Configurations/RemoteConfig.h"
#include "Kit/Database/DatabaseManager.h"
#include "Kit/Events/EventManager.h"
#include "Platform/Analytics/CustomAnalytics.h"
#include "Platform/Analytics/ProductAnalytics.h"
#include "Platform/Analytics/ServiceAnalytics.h"
#include "Platform/Attribution/Attribution.h"
#include "Platform/Common/Secrets.h"

namespace AnalyticsTest {

// What a stand-in should have been sent: call, name, fields, options.
struct Sent {
    std::string Call;
    std::string Name;
    std::vector<Platform::EventField> Fields;
    std::vector<Platform::EventField> Options;

    // Compares the four members in order, and the vectors element by element, so two events with
    // the same fields in a different order are unequal.
    friend bool operator==(const Sent&, const Sent&) = default;
};

// GoogleTest finds this by its name and namespace and uses it in failure messages, which then show
// the event as a JSON line instead of raw bytes.
inline void PrintTo(const Sent& s, std::ostream* os) {
    // The two zeros fill leading members of LoggedEvent that Sent doesn't carry.
    Platform::LoggedEvent e{0, 0.0, s.Call, s.Name, s.Fields, s.Options};
    *os << Platform::EventLog::ToJsonLine(e);
}

// A design event, with integer fields sent without merging when there are any.
inline Sent Design(std::string id, std::vector<std::pair<std::string, std::int64_t>> fields = {}) {
    Sent s{"design", std::move(id), {}, {}};
    for (auto& [name, value] : fields)
        s.Fields.push_back({name, value});
    // The option goes with the fields: Design("first_session") has neither, while one field is
    // enough to add merge_fields as false.
    if (!s.Fields.empty())
        s.Options.push_back({"merge_fields", false});
    return s;
}
// The product SDK's "show" ad event.
inline Sent AdShow(std::string type, std::string placement) {
    // The ad_sdk field is the fixed text "MAX", also for events fired for another network.
    return {"ad",
            "show",
            {{"ad_type", std::move(type)},
             {"ad_sdk", std::string("MAX")},
             {"placement", std::move(placement)}},
            {}};
}
// A custom event of the second SDK with string parameters.
inline Sent Custom(std::string name,
                   std::vector<std::pair<std::string, std::string>> parameters = {}) {
    Sent s{"custom", std::move(name), {}, {}};
    for (auto& [key, value] : parameters)
        s.Fields.push_back({key, value});
    return s;
}
inline Sent Placement(std::string name, std::string placement) {
    return Custom(std::move(name), {{"placement", std::move(placement)}});
}

inline std::vector<Sent> AsSent(const std::vector<Platform::LoggedEvent>& events,
                                std::size_t from = 0) {
    // Keeps the events from index from onwards; an index at or past the end gives an empty list.
    // The members of LoggedEvent that Sent lacks are dropped, so comparisons don't depend on them.
    std::vector<Sent> sent;
    for (std::size_t i = from; i < events.size(); ++i)
        sent.push_back({events[i].Call, events[i].Name, events[i].Fields, events[i].Options});
    return sent;
}

// A file that can't be opened gives an empty list, so callers check the number of lines or what
// they found in them.
inline std::vector<std::string> FileLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Static state outlives a test, so this runs both before and after each one. A new static store
// used by the analytics code belongs in this list, or values would leak from one test to the next.
inline void ResetAnalyticsState() {
    ZarnKit::Events::EventManager::Reset();
    ZarnKit::Database::DatabaseManager::Reset();
    ZarnKit::Configurations::RemoteConfig::Reset();
    Gulpa::Analytics::AnalyticsSdks::Reset();
    Gulpa::CorvokitInit::Reset();
    Engine::Preferences::Reset();
    Engine::Settings::Reset();
    Platform::Secrets::Reset();
}

class AnalyticsTest : public ::testing::Test {
protected:
    AnalyticsTest() {
        Engine::Application::SetTargetFrameRate(50);
        // Clears a folder left by an earlier process with the same id, then points the engine at
        // it before anything can write there.
        std::filesystem::remove_all(DataDir);
        Engine::Paths::SetDataDir(DataDir);
        ResetAnalyticsState();
        // The sink captures this, so it must be removed before the fixture is gone. The lock is
        // there because SDK threads may log while the test runs.
        Engine::Debug::SetSink([this](Engine::LogLevel level, std::string_view line) {
            std::lock_guard lock(_logMutex);
            _logged.push_back({level, std::string(line)});
        });
        // Created last, when the folder, the settings and the sink are in place.
        world = std::make_unique<Engine::World>();
    }
    ~AnalyticsTest() override {
        // Has to happen here rather than by member destruction: _logged and its mutex are declared
        // after world and would be destroyed before it, while objects in the world can still log
        // through the sink.
        world.reset();  // the persistent objects go with it, and their logs are written out
        Engine::Debug::Reset();
        ResetAnalyticsState();
        Engine::Paths::Reset();
        Engine::Application::SetTargetFrameRate(-1);
        std::filesystem::remove_all(DataDir);
    }

    // The factory's objects, recording from the first event.
    Gulpa::Analytics::PersistentAnalytics Create(
        Gulpa::Analytics::PersistentAnalyticsOptions options = {}) {
        // Overrides whatever the caller passed, since Product and CustomSent read the recorded
        // events.
        options.RecordEvents = true;
        made = Gulpa::Analytics::CreatePersistentAnalytics(std::move(options));
        return made;
    }

    // What the registered stand-ins have been sent (also while the factory is building).
    static Platform::ProductAnalytics& ProductSdk() {
        // Requires a registered SDK. After the analytics object is destroyed the registry returns
        // null, so these helpers and those built on them can't be used then.
        return *Gulpa::Analytics::AnalyticsSdks::Product();
    }
    static Platform::CustomAnalytics& CustomSdk() {
        return *Gulpa::Analytics::AnalyticsSdks::Custom();
    }
    std::vector<Sent> Product(std::size_t from = 0) const {
        return AsSent(ProductSdk().Log().Recorded(), from);
    }
    std::vector<Sent> CustomSent(std::size_t from = 0) const {
        return AsSent(CustomSdk().Log().Recorded(), from);
    }
    std::size_t ProductCount() const { return ProductSdk().Log().Recorded().size(); }
    std::size_t CustomCount() const { return CustomSdk().Log().Recorded().size(); }

    std::vector<std::string> Logged(Engine::LogLevel level) const {
        // The matching lines are copied under the lock, so a test can walk through the result
        // while other threads go on logging.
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

    std::filesystem::path LogFile(const std::string& name) const { return DataDir / "logs" / name; }

    // The process id keeps test processes that run at the same time out of each other's folder. As
    // a member initializer it is ready before the constructor body uses it.
    const std::filesystem::path DataDir =
        std::filesystem::temp_directory_path() / ("gulpa-analytics-" + std::to_string(::getpid()));
    std::unique_ptr<Engine::World> world;
    Gulpa::Analytics::PersistentAnalytics made;

private:
    // Mutable so that the const readers can lock it.
    mutable std::mutex _logMutex;
    std::vector<std::pair<Engine::LogLevel, std::string>> _logged;
};

}  // namespace AnalyticsTest

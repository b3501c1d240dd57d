#pragma once
// The event log of an analytics stand-in: every call the game makes is appended, with its typed
// fields in order, as one JSON line to <data folder>/logs/<file>, so a user can read exactly what
// the game reports. Line format (keys in this order):
//   {"seq":1,"time":12.5,"call":"design","name":"level_started",
//    "fields":[{"name":"level","type":"int","value":3}]}
// (a call with options that are not fields adds "options":[...] in the same form).
// "seq" counts from 1 per log and run; "time" is the run's real time in seconds, to the
// millisecond (the simulated time in simulated runs); "type" is "int",
// "double", "string" or "bool". Registered secrets are written as "<redacted>".
//
// Append only moves the event into a buffer (a few hundred nanoseconds on the calling thread); a
// writer thread of the log writes the buffer every FlushSeconds (setting
// "Platform.Analytics.FlushSeconds", 0.5 by default), on Flush() and on destruction, so nothing
// appended before a normal quit is lost. A log that cannot be written (folder not writable, disk
// full) logs one warning and keeps nothing more on disk; the game goes on. Any thread may append.
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

namespace Engine {
class DeliverySchedule;
}

namespace Platform {

using FieldValue = std::variant<std::int64_t, double, std::string, bool>;

struct EventField {
    std::string Name;
    FieldValue Value;

    friend bool operator==(const EventField&, const EventField&) = default;
};

// "int", "double", "string" or "bool".
std::string_view FieldTypeName(const FieldValue& value);

struct LoggedEvent {
    std::uint64_t Sequence = 0;
    double Time = 0.0;
    std::string Call;
    std::string Name;
    std::vector<EventField> Fields;
    // Call options that are not fields (written as "options" after "fields", only when present).
    std::vector<EventField> Options;
};

class EventLog {
public:
    // fileName: below <data folder>/logs (the data folder as it is when the log is made). The
    // schedule gives the time stamps; without one they are 0.
    EventLog(std::string_view fileName, std::shared_ptr<Engine::DeliverySchedule> schedule);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    void Append(std::string call, std::string name, std::vector<EventField> fields = {},
                std::vector<EventField> options = {});
    // Returns when everything appended before the call has been written (or given up on).
    void Flush();

    // The in-memory recorder for tests: keeps every appended event as it was sent (not redacted).
    void SetRecording(bool on);
    std::vector<LoggedEvent> Recorded() const;

    const std::filesystem::path& File() const { return _file; }
    // The line written for an event, without the line break.
    static std::string ToJsonLine(const LoggedEvent& event);

private:
    void RunWriter();
    void WriteBatch(const std::vector<LoggedEvent>& batch);

    std::filesystem::path _file;
    std::shared_ptr<Engine::DeliverySchedule> _schedule;
    double _flushSeconds;

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _flushed;
    std::vector<LoggedEvent> _buffer;
    std::uint64_t _sequence = 0;
    std::uint64_t _flushRequested = 0;
    std::uint64_t _flushDone = 0;
    bool _stopping = false;
    bool _recording = false;
    std::vector<LoggedEvent> _recorded;

    // Writer thread only.
    bool _failed = false;
    bool _opened = false;
    std::FILE* _out = nullptr;

    std::thread _writer;
};

}  // namespace Platform

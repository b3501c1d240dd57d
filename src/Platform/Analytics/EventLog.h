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
// writer thread of the log writes the buffer in batches every FlushSeconds (setting
// "Platform.Analytics.FlushSeconds", 0.5 by default), as soon as 512 events wait, on Flush() and
// on destruction, so nothing appended before a normal quit is lost. The buffer holds at most
// MaxQueued events: past that, Append waits for the writer, so a storm of events costs bounded
// memory and every event still reaches the file, in order.
//
// A log that cannot be written (disk full, folder gone or not writable) tells the SavingNotice
// (one warning for every writer of the data folder) and never makes Append wait: the lines not
// yet written are kept, up to MaxBacklogBytes, and written at the writer's next attempt (every
// FlushSeconds) once writing works again; events beyond that are dropped and counted (their "seq"
// numbers are skipped in the file, and the count is logged when writing resumes). A log file
// removed or replaced under the writer is opened afresh at its path as soon as the data folder
// exists there again. Any thread may append.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "Engine/Log/SavingNotice.h"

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
    static constexpr std::size_t MaxQueued = 16384;
    static constexpr std::size_t MaxBacklogBytes = 8u << 20;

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

    // Why the file could not be written.
    struct Failure {
        Engine::SavingCause Cause = Engine::SavingCause::Other;
        std::string Reason;
    };

private:
    void RunWriter();
    // Formats the batch after the lines still unwritten (or drops it when they are too many), and
    // writes what it can.
    void WriteBatch(const std::vector<LoggedEvent>& batch);
    void WriteBacklog();
    // An open descriptor on the file at _file (opened or reopened), or why not.
    bool EnsureOpen(Failure& failure);
    void NoteWriteOutcome(bool written, const Failure& failure);

    std::filesystem::path _file;
    std::shared_ptr<Engine::DeliverySchedule> _schedule;
    double _flushSeconds;

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _flushed;
    std::condition_variable _room;
    std::vector<LoggedEvent> _buffer;
    std::uint64_t _sequence = 0;
    std::uint64_t _flushRequested = 0;
    std::uint64_t _flushDone = 0;
    bool _stopping = false;
    bool _recording = false;
    std::vector<LoggedEvent> _recorded;
    // Set by the writer while the file cannot be written: Append then drops instead of waiting.
    bool _writeFailing = false;
    std::uint64_t _droppedByAppend = 0;

    // Writer thread only.
    bool _failing = false;
    bool _dataFolderSeen = false;
    int _fd = -1;
    std::string _backlog;
    std::uint64_t _dropped = 0;

    std::thread _writer;
};

}  // namespace Platform

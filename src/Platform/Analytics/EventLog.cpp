/*
 * Carries events from the threads that append them to a file through one writer thread. Append
 * numbers and stamps each event into _buffer; RunWriter swaps that buffer out, WriteBatch turns it
 * into text in _backlog, and WriteBacklog sends the text through the descriptor that EnsureOpen
 * checks. The buffer, tickets and flags are shared under _mutex, while _backlog, _fd and _failing
 * are used by the writer, which copies its failure state to _writeFailing for Append.
 */
#include "Platform/Analytics/EventLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "Engine/Device/Device.h"
#include "Engine/Log/Debug.h"
#include "Engine/Log/SavingNotice.h"
#include "Engine/Loop/DeliverySchedule.h"
#include "Engine/Resources/Settings.h"
#include "Platform/Common/Secrets.h"

namespace Platform {

namespace {
// The writer is woken early once this many events wait, so a burst does not grow the buffer.
constexpr std::size_t kWakeBatch = 512;

nlohmann::ordered_json FieldsJson(const std::vector<EventField>& fields) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const EventField& f : fields) {
        nlohmann::ordered_json field;
        field["name"] = Secrets::Redact(f.Name);
        field["type"] = FieldTypeName(f.Value);
        std::visit(
            [&](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                    field["value"] = Secrets::Redact(v);
                else
                    field["value"] = v;
            },
            f.Value);
        list.push_back(std::move(field));
    }
    return list;
}

EventLog::Failure FailureOf(int error) {
    return {Engine::SavingCauseOf(error), Engine::SavingReasonOf(error)};
}

}  // namespace

// The index follows the order of the alternatives in FieldValue, so reordering that variant
// without this switch would mislabel the fields in the log.
std::string_view FieldTypeName(const FieldValue& value) {
    switch (value.index()) {
        case 0:
            return "int";
        case 1:
            return "double";
        case 2:
            return "string";
        default:
            return "bool";
    }
}

EventLog::EventLog(std::string_view fileName, std::shared_ptr<Engine::DeliverySchedule> schedule)
    : _file(Engine::Paths::PersistentDataPath() / "logs" / fileName),
      _schedule(std::move(schedule)),
      _flushSeconds(Engine::Settings::GetDouble("Platform.Analytics.FlushSeconds", 0.5)) {
    // The negated test also catches NaN, which fails the comparison, along with zero and negative
    // values.
    if (!(_flushSeconds > 0.0))
        _flushSeconds = 0.5;
    std::error_code ec;
    _dataFolderSeen = std::filesystem::is_directory(_file.parent_path().parent_path(), ec);
    _buffer.reserve(kWakeBatch);
    _writer = std::thread([this] { RunWriter(); });
}

EventLog::~EventLog() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    _room.notify_all();
    // The descriptor is closed and the notice withdrawn only after the join, because the writer
    // may still use both in its last round.
    _writer.join();
    if (_fd >= 0)
        ::close(_fd);
    Engine::SavingNotice::Forget(this);
}

void EventLog::Append(std::string call, std::string name, std::vector<EventField> fields,
                      std::vector<EventField> options) {
    const double time = _schedule ? _schedule->Now() : 0.0;
    bool wake = false;
    {
        std::unique_lock lock(_mutex);
        if (_buffer.size() >= MaxQueued && !_writeFailing) {
            _wake.notify_one();
            _room.wait(lock,
                       [this] { return _buffer.size() < MaxQueued || _writeFailing || _stopping; });
        }
        // Taken under the lock, so numbers match buffer order, and before the drop test, so a
        // dropped event leaves a gap: if 7 is dropped, the file goes from 6 to 8.
        const std::uint64_t sequence = ++_sequence;
        if (_buffer.size() >= MaxQueued) {
            // The file cannot be written and its backlog is full: play must not wait for it.
            ++_droppedByAppend;
            if (_recording)
                _recorded.push_back(LoggedEvent{sequence, time, std::move(call), std::move(name),
                                                std::move(fields), std::move(options)});
            return;
        }
        LoggedEvent& e =
            _buffer.emplace_back(LoggedEvent{sequence, time, std::move(call), std::move(name),
                                             std::move(fields), std::move(options)});
        if (_recording)
            _recorded.push_back(e);
        // Equality wakes the writer once, on the 512th event; later ones need no signal, since the
        // writer tests the size before it sleeps.
        wake = _buffer.size() == kWakeBatch;
    }
    if (wake)
        _wake.notify_one();
}

// A caller takes a ticket and waits for the end of a round that started after it. With tickets 4
// and 5 pending, a round that read 3 releases neither, and the next one, reading 5, releases both.
void EventLog::Flush() {
    std::unique_lock lock(_mutex);
    const std::uint64_t ticket = ++_flushRequested;
    _wake.notify_one();
    _flushed.wait(lock, [&] { return _flushDone >= ticket; });
}

void EventLog::SetRecording(bool on) {
    std::lock_guard lock(_mutex);
    _recording = on;
    if (!on)
        _recorded.clear();
}

std::vector<LoggedEvent> EventLog::Recorded() const {
    std::lock_guard lock(_mutex);
    return _recorded;
}

std::string EventLog::ToJsonLine(const LoggedEvent& event) {
    nlohmann::ordered_json line;
    line["seq"] = event.Sequence;
    line["time"] = std::round(event.Time * 1000.0) / 1000.0;
    line["call"] = Secrets::Redact(event.Call);
    line["name"] = Secrets::Redact(event.Name);
    line["fields"] = FieldsJson(event.Fields);
    if (!event.Options.empty())
        line["options"] = FieldsJson(event.Options);
    // An indent of -1 keeps the event on one line, and line breaks inside strings are escaped.
    // Invalid UTF-8 is replaced, where the default handler would throw and end the program from
    // the writer thread.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void EventLog::RunWriter() {
    std::vector<LoggedEvent> batch;
    batch.reserve(kWakeBatch);
    std::unique_lock lock(_mutex);
    while (true) {
        // A timeout also starts a round, even with an empty buffer; that is how a backlog left by
        // a failed write is tried again.
        _wake.wait_for(lock, std::chrono::duration<double>(_flushSeconds), [this] {
            return _stopping || _flushRequested > _flushDone || _buffer.size() >= kWakeBatch;
        });
        // Read under the same lock as the swap, so events appended before the ticket was taken are
        // in this batch or an earlier one.
        const std::uint64_t requested = _flushRequested;
        const bool stopping = _stopping;
        // The swap gives Append the emptied vector of the last round, so its capacity is reused
        // and the lock is free during formatting and writing.
        batch.swap(_buffer);
        _dropped += std::exchange(_droppedByAppend, 0);
        lock.unlock();
        _room.notify_all();
        WriteBatch(batch);
        batch.clear();
        lock.lock();
        _writeFailing = _failing;
        _flushDone = requested;
        _flushed.notify_all();
        // Events appended during the last write get another round before the thread ends.
        if (stopping && _buffer.empty())
            return;
    }
}

void EventLog::WriteBatch(const std::vector<LoggedEvent>& batch) {
    for (const LoggedEvent& e : batch) {
        // Tested before the line is added, so the backlog can end up to one line above the limit.
        if (_backlog.size() >= MaxBacklogBytes) {
            ++_dropped;
            continue;
        }
        _backlog += ToJsonLine(e);
        _backlog += '\n';
    }
    WriteBacklog();
}

void EventLog::WriteBacklog() {
    if (_backlog.empty())
        return;
    Failure failure;
    if (!EnsureOpen(failure)) {
        NoteWriteOutcome(false, failure);
        return;
    }
    std::size_t written = 0;
    while (written < _backlog.size()) {
        const ssize_t n = ::write(_fd, _backlog.data() + written, _backlog.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failure =
                n < 0 ? FailureOf(errno) : Failure{Engine::SavingCause::Other, "nothing written"};
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    // A line cut short stays in the backlog from where it was cut, so the file gets it whole.
    _backlog.erase(0, written);
    // Success means an emptied backlog: if 600 of 1000 bytes go out before the disk fills, the
    // other 400 stay and the outcome is a failure.
    NoteWriteOutcome(_backlog.empty(), failure);
}

bool EventLog::EnsureOpen(Failure& failure) {
    const std::filesystem::path folder = _file.parent_path();
    if (_fd >= 0) {
        struct stat open {
        }, atPath{};
        // Writes to an unlinked file still succeed, so an open descriptor proves nothing; device
        // and inode tell whether the path still names the same file.
        if (::fstat(_fd, &open) == 0 && ::stat(_file.c_str(), &atPath) == 0 &&
            open.st_dev == atPath.st_dev && open.st_ino == atPath.st_ino)
            return true;
        // Removed or replaced: whatever is written there now is read by nobody.
        ::close(_fd);
        _fd = -1;
    }
    // The data folder is made only when none was ever seen: one that vanished while the game ran
    // is waited for, not made again in its place.
    std::error_code ec;
    if (std::filesystem::is_directory(folder.parent_path(), ec)) {
        std::filesystem::create_directory(folder, ec);
    } else if (!_dataFolderSeen) {
        std::filesystem::create_directories(folder, ec);
    } else {
        failure = {Engine::SavingCause::FolderGone,
                   "the folder " + folder.parent_path().string() + " is gone"};
        return false;
    }
    // Append mode keeps the lines of earlier runs, so "seq" can start again from 1 within one
    // file. An error in making the folder is not checked above and shows up here.
    _fd = ::open(_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (_fd < 0) {
        failure = FailureOf(errno);
        return false;
    }
    _dataFolderSeen = true;
    return true;
}

// Reports only changes of state, the first failure and the first success after it, so retries
// every round do not repeat the messages.
void EventLog::NoteWriteOutcome(bool written, const Failure& failure) {
    if (written) {
        if (_failing) {
            Engine::Debug::Log(
                "Event log " + _file.string() + " is written again" +
                (_dropped ? "; " + std::to_string(_dropped) + " events were dropped meanwhile"
                          : std::string()));
            Engine::SavingNotice::Saved(this);
        }
        _failing = false;
        _dropped = 0;
        return;
    }
    if (_failing)
        return;
    _failing = true;
    // The player is told once for every writer of the data folder; which log it was goes to the
    // log file.
    Engine::Debug::Log("Event log " + _file.string() + " cannot be written (" + failure.Reason +
                       "); its events are kept in memory and written when it can be written "
                       "again (beyond " +
                       std::to_string(MaxBacklogBytes >> 20) + " MB they are dropped and counted)");
    Engine::SavingNotice::Failed(this, failure.Cause, _file.parent_path().parent_path().string(),
                                 failure.Reason, Engine::LogLevel::Warning);
}

}  // namespace Platform

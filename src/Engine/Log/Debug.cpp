/*
 * Sends log messages to a file and to either a sink or the error stream. Log, LogWarning and
 * LogError all go through Write, which holds one mutex for the whole message, so lines from
 * several threads do not mix. The file receives messages below the minimum level too, unless that
 * level is Off; the sink and the error stream do not. From time to time, before a line is written,
 * the file's path is checked, and the file is opened again if the path no longer leads to it.
 */
#include "Engine/Log/Debug.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <iostream>
#include <mutex>
#include <string>

#include "Engine/Log/LogFileCheck.h"

namespace Engine {

namespace {

using SteadyClock = std::chrono::steady_clock;

struct LogState {
    std::mutex mutex;
    LogLevel minimum = LogLevel::Log;
    std::filesystem::path file;  // empty: no log file
    int fd = -1;
    SteadyClock::time_point lastCheck{};
    SteadyClock::duration checkInterval = DefaultLogFileCheckInterval;
    bool lastWriteFailed = false;
    Debug::Sink sink;
};

LogState& State() {
    static LogState state;
    return state;
}

void CloseFile(LogState& s) {
    if (s.fd >= 0)
        ::close(s.fd);
    s.fd = -1;
}

bool OpenFile(LogState& s) {
    s.fd = ::open(s.file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    return s.fd >= 0;
}

// A log file removed or replaced would swallow every later line (see LogFileCheck.h). Its folder is
// made again, but only inside a data folder that still exists.
void KeepFileAtItsPath(LogState& s) {
    const auto now = SteadyClock::now();
    // A failed write skips the wait, so the next message checks the file at once.
    if (!s.lastWriteFailed && now - s.lastCheck < s.checkInterval)
        return;
    s.lastCheck = now;
    struct stat open {
    }, atPath{};
    // Equal device and inode numbers mean that the path still leads to the open file; a new file
    // put in its place differs. Without an open file this test fails too, so an open that failed
    // is tried again here.
    if (s.fd >= 0 && ::fstat(s.fd, &open) == 0 && ::stat(s.file.c_str(), &atPath) == 0 &&
        open.st_dev == atPath.st_dev && open.st_ino == atPath.st_ino)
        return;
    CloseFile(s);
    const std::filesystem::path folder = s.file.parent_path();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec) &&
        std::filesystem::is_directory(folder.parent_path(), ec))
        std::filesystem::create_directory(folder, ec);
    OpenFile(s);
}

void WriteToFile(LogState& s, LogLevel level, std::string_view message) {
    KeepFileAtItsPath(s);
    if (s.fd < 0)
        return;
    std::string line;
    // The longest name, "warning", needs 11 characters with its brackets, space and line end, so
    // the line is built in one allocation.
    line.reserve(message.size() + 12);
    line += '[';
    line += LogLevelName(level);
    line += "] ";
    line += message;
    line += '\n';
    std::size_t written = 0;
    while (written < line.size()) {
        // One call may take only part of the line, so the loop goes on from where it stopped. A
        // call interrupted by a signal is repeated; any other failure gives the line up and is
        // remembered for the next check.
        const ssize_t n = ::write(s.fd, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    s.lastWriteFailed = written < line.size();
}

}  // namespace

// Takes the full level names in any mix of case, such as "Warning". When nothing matches, level is
// left as it was.
bool ParseLogLevel(std::string_view text, LogLevel& level) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (LogLevel l : {LogLevel::Log, LogLevel::Warning, LogLevel::Error, LogLevel::Off}) {
        if (lower == LogLevelName(l)) {
            level = l;
            return true;
        }
    }
    return false;
}

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Log:
            return "log";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Off:
            return "off";
    }
    return "log";
}

void Debug::Log(std::string_view message) {
    Write(LogLevel::Log, message);
}
void Debug::LogWarning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Debug::LogError(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Debug::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    // The lock is still held while the sink runs, so a sink must not call Debug itself: a
    // std::mutex cannot be locked twice by one thread.
    std::lock_guard lock(s.mutex);
    // Off silences the log entirely, the file too.
    if (level == LogLevel::Off || s.minimum == LogLevel::Off)
        return;
    if (!s.file.empty())
        WriteToFile(s, level, message);
    // Comes after the file is written: with the minimum at Warning, a plain Log message is in the
    // file but goes no further.
    if (level < s.minimum)
        return;
    if (s.sink) {
        s.sink(level, message);
        return;
    }
    std::cerr << '[' << LogLevelName(level) << "] " << message << '\n';
}

void Debug::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().minimum = level;
}

LogLevel Debug::MinimumLevel() {
    std::lock_guard lock(State().mutex);
    return State().minimum;
}

// The previous file is closed whatever happens. If the new one cannot be opened, the path is
// emptied, which turns file logging off in Write. An error in making the folders is not looked at,
// since the open then fails as well.
bool Debug::SetLogFile(const std::filesystem::path& file) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    CloseFile(s);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    s.file = file;
    s.lastCheck = SteadyClock::now();
    s.lastWriteFailed = false;
    if (OpenFile(s))
        return true;
    s.file.clear();
    return false;
}

void SetLogFileCheckInterval(std::chrono::steady_clock::duration interval) {
    std::lock_guard lock(State().mutex);
    State().checkInterval = interval;
}

void Debug::SetSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    State().sink = std::move(sink);
}

void Debug::Reset() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.minimum = LogLevel::Log;
    CloseFile(s);
    s.file.clear();
    s.checkInterval = DefaultLogFileCheckInterval;
    s.sink = nullptr;
}

}  // namespace Engine

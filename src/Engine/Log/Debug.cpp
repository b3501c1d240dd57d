#include "Engine/Log/Debug.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>

namespace Engine {

namespace {

struct LogState {
    std::mutex mutex;
    LogLevel minimum = LogLevel::Log;
    std::ofstream file;
    Debug::Sink sink;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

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
    std::lock_guard lock(s.mutex);
    // Off silences the log entirely, the file too.
    if (level == LogLevel::Off || s.minimum == LogLevel::Off)
        return;
    if (s.file.is_open()) {
        s.file << '[' << LogLevelName(level) << "] " << message << '\n';
        s.file.flush();
    }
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

bool Debug::SetLogFile(const std::filesystem::path& file) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.file.close();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    s.file.open(file, std::ios::app);
    return s.file.is_open();
}

void Debug::SetSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    State().sink = std::move(sink);
}

void Debug::Reset() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.minimum = LogLevel::Log;
    s.file.close();
    s.sink = nullptr;
}

}  // namespace Engine

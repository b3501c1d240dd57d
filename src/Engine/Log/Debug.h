#pragma once
// The engine log: three levels, written to standard error and, once a log file is set, to that
// file too. The file gets every line; standard error (or the sink) only the lines at or above the
// minimum level. A minimum of Off silences both. Tests can capture what is logged.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class LogLevel { Log = 0, Warning = 1, Error = 2, Off = 3 };

// "log", "warning", "error", "off" (any case); nullopt-like fallback: returns false when unknown.
bool ParseLogLevel(std::string_view text, LogLevel& level);
std::string_view LogLevelName(LogLevel level);

class Debug {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // The lowest level shown on standard error (or given to the sink).
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();
    // Appends every line to this file as well (the folder is created). False when it cannot open.
    static bool SetLogFile(const std::filesystem::path& file);
    // When set, lines go to the sink instead of standard error (the log file still gets them).
    static void SetSink(Sink sink);
    // Back to: level Log, standard error, no file, no sink.
    static void Reset();
};

}  // namespace Engine

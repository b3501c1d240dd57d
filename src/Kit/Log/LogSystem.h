#pragma once
// The kit's log switch: messages reach the engine log when the game runs off a mobile platform,
// and on a mobile platform only while ShowLogsOnDevice is on.
#include <string_view>

namespace ZarnKit::Log {

enum class LogType { Error, Assert, Warning, Log, Exception };

class LogSystem {
public:
    static inline bool ShowLogsOnDevice = false;

    // Errors are written as errors, warnings as warnings, everything else as plain lines.
    static void Log(LogType type, std::string_view message);

    static void Reset() { ShowLogsOnDevice = false; }
};

}  // namespace ZarnKit::Log

#pragma once
// The engine log's file (Debug::SetLogFile) removed or replaced while the game runs: at most every
// interval (1 s by default; at once after a failed write), the file at the path is compared with
// the one being written, and opened afresh when they differ, so that later lines are not written
// to a file nobody can read. Debug::Reset restores the default.
#include <chrono>

namespace Engine {

inline constexpr std::chrono::seconds DefaultLogFileCheckInterval{1};

// How often the log file is looked up at its path (0: before every line).
void SetLogFileCheckInterval(std::chrono::steady_clock::duration interval);

}  // namespace Engine

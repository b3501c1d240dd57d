#pragma once
// Release builds set "Scenes.SilenceDebugLog" to true: every scene then carries a DebugChecker,
// which switches the whole log (standard error and the log file) off on its first frame.
namespace Gulpa::Scenes {

inline constexpr const char* kSilenceDebugLogSetting = "Scenes.SilenceDebugLog";

// Adds the debug checker to the scene being built when the setting asks for it.
void AddDebugCheckerWhenAsked();

}  // namespace Gulpa::Scenes

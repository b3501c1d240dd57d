#pragma once
// The small picture of each level's start for the report: the game is run in its window (as a
// child process) from the profile of a player reaching the level, the frame is shrunk and kept
// as a PNG data URI. Without a display, or when the window cannot open, the level gets a note
// instead of its picture.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "App/Balance/ChildProcesses.h"

namespace Gulpa::App {

struct LevelPicture {
    std::string DataUri;  // empty when there is none
    std::string Note;     // why there is none
};

// Whether a window could open at all: a display named in the environment.
bool DisplayAvailable();

// The child runs that take the pictures of the levels (level -> start coins) into pictures;
// extraArgs go to every child (settings, advertisements).
std::vector<ChildRun> PictureRuns(const std::map<int, int>& startCoins,
                                  const std::vector<std::string>& extraArgs,
                                  std::map<int, LevelPicture>& pictures);

// The PNG file shrunk by an integer factor (box filter) as a data URI; empty when it cannot be
// read or written.
std::string ShrunkPngDataUri(const std::filesystem::path& png, int factor);

std::string Base64(const std::string& bytes);

}  // namespace Gulpa::App

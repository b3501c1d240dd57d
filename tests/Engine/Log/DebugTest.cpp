#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Log/Debug.h"
#include "Engine/Log/LogFileCheck.h"

using namespace Engine;

namespace {

// A private log file and the lines that reach standard error (the sink stands in for it).
class DebugTest : public ::testing::Test {
protected:
    DebugTest() {
        EXPECT_TRUE(Debug::SetLogFile(_file));
        Debug::SetSink([this](LogLevel, std::string_view m) { Shown.emplace_back(m); });
    }
    ~DebugTest() override {
        Debug::Reset();
        std::filesystem::remove_all(_file.parent_path().parent_path());
    }
    std::string FileText() const {
        std::ifstream in(_file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // <data folder>/logs/gulpa.log, as the game has it.
    std::filesystem::path _file = std::filesystem::temp_directory_path() /
                                  ("gulpa-log-" + std::to_string(::getpid())) / "logs" /
                                  "gulpa.log";
    std::vector<std::string> Shown;
};

// The player's terminal gets the problems; the file keeps the whole story.
TEST_F(DebugTest, TheMinimumLevelFiltersStandardErrorButNotTheFile) {
    Debug::SetMinimumLevel(LogLevel::Warning);
    Debug::Log("a debug line");
    Debug::LogWarning("a warning");
    Debug::LogError("an error");
    EXPECT_EQ(Shown, (std::vector<std::string>{"a warning", "an error"}));
    EXPECT_EQ(FileText(), "[log] a debug line\n[warning] a warning\n[error] an error\n");
}

TEST_F(DebugTest, OffSilencesTheFileToo) {
    Debug::SetMinimumLevel(LogLevel::Off);
    Debug::Log("a debug line");
    Debug::LogError("an error");
    EXPECT_TRUE(Shown.empty());
    EXPECT_EQ(FileText(), "");
}

// The log file taken away under the running game: later lines must reach a file at its path, not
// the unlinked one nobody can read.
struct TakenAway {
    const char* Name;
    std::function<void(const std::filesystem::path& file)> Take;
};

void PrintTo(const TakenAway& c, std::ostream* os) {
    *os << c.Name;
}

const TakenAway TakenAwayCases[] = {
    {"FileRemoved", [](const auto& file) { std::filesystem::remove(file); }},
    {"FileMovedAway",
     [](const auto& file) { std::filesystem::rename(file, file.string() + ".old"); }},
    {"FileReplaced",
     [](const auto& file) {
         std::filesystem::remove(file);
         std::ofstream(file) << "[log] a new file\n";
     }},
    {"FolderRemoved", [](const auto& file) { std::filesystem::remove_all(file.parent_path()); }},
};

class LogFileTakenAwayTest : public DebugTest, public ::testing::WithParamInterface<TakenAway> {};

TEST_P(LogFileTakenAwayTest, LaterLinesReachAFileAtItsPath) {
    SetLogFileCheckInterval(std::chrono::seconds(0));
    Debug::Log("before");
    GetParam().Take(_file);
    Debug::Log("after");
    Debug::Log("later");
    const std::string text = FileText();
    EXPECT_EQ(text.find("before"), std::string::npos) << text;
    EXPECT_NE(text.find("[log] after\n[log] later\n"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Log, LogFileTakenAwayTest, ::testing::ValuesIn(TakenAwayCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Looked up now and then, not per line; a data folder that vanished is not made again.
TEST_F(DebugTest, TheLogFileIsLookedUpOnlyEveryIntervalAndItsDataFolderIsNotMade) {
    SetLogFileCheckInterval(std::chrono::hours(1));
    Debug::Log("first");
    std::filesystem::remove(_file);
    Debug::Log("unseen");
    EXPECT_FALSE(std::filesystem::exists(_file)) << "looked up before the interval passed";

    SetLogFileCheckInterval(std::chrono::seconds(0));
    std::filesystem::remove_all(_file.parent_path().parent_path());
    Debug::Log("nowhere");
    EXPECT_FALSE(std::filesystem::exists(_file.parent_path().parent_path()));
    std::filesystem::create_directories(_file.parent_path().parent_path());
    Debug::Log("back");
    EXPECT_EQ(FileText(), "[log] back\n");
}

}  // namespace

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Log/Debug.h"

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
        std::filesystem::remove_all(_file.parent_path());
    }
    std::string FileText() const {
        std::ifstream in(_file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path _file = std::filesystem::temp_directory_path() /
                                  ("gulpa-log-" + std::to_string(::getpid())) / "gulpa.log";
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

}  // namespace

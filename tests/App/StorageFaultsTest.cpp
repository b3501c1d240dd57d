// The machine's storage failing under the real program: the built gulpa plays headless in a child
// process while its disk is full (a file-size limit) or its data folder vanishes. Play must go on
// with its progress kept in memory, the player is told once, and once the cause goes away the
// database holds exactly what the child reported, and is sound.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "App/GulpaChild.h"
#include "App/SavedProgress.h"
#include "Game/GameTestSupport.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kAttempts = 5;
constexpr int kAttemptsBeforeRecovery = 3;

class Child : public AppTest::GulpaChild {
public:
    Child(const fs::path& dataDir, const fs::path& errFile, rlim_t fileSizeLimit = RLIM_INFINITY)
        : GulpaChild({"--headless", "--data-dir", dataDir.string(), "--autoplay",
                      std::to_string(kAttempts), "--json", "--seed", "3"},
                     errFile, fileSizeLimit) {}
};

std::vector<std::string> LinesWith(const std::string& text, std::string_view part) {
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(part) != std::string::npos)
            found.push_back(line);
    return found;
}

// Each attempt starts where the last ended (an advance is kept even when it cannot be saved), and
// some attempt advanced.
void ExpectProgressKeptInMemory(const std::vector<nlohmann::json>& lines) {
    ASSERT_FALSE(lines.empty());
    int level = lines.front().at("level").get<int>();
    bool advanced = false;
    for (const nlohmann::json& line : lines) {
        ASSERT_TRUE(line.is_object());
        EXPECT_EQ(line.at("level").get<int>(), level) << line.dump();
        if (line.at("advanced").get<bool>()) {
            ++level;
            advanced = true;
        }
    }
    EXPECT_TRUE(advanced);
}

// What the last line reported is what the database holds, and the file is sound.
void ExpectStoredAsReported(const fs::path& dataDir, const nlohmann::json& last) {
    EXPECT_EQ(AppTest::IntegrityCheck(dataDir / "preferences.db"), "ok");
    const AppTest::Saved saved = AppTest::ReadSaved(dataDir);
    EXPECT_EQ(saved.Level, last.at("level").get<int>() + (last.at("advanced").get<bool>() ? 1 : 0))
        << last.dump();
    EXPECT_EQ(saved.Coins, last.at("balance").at("coins").get<double>()) << last.dump();
    EXPECT_EQ(saved.Gems, last.at("balance").at("gems").get<double>()) << last.dump();
}

// Every event log line is whole and in order: a full disk may delay lines, never cut or mix them.
void ExpectWholeEventLogs(const fs::path& logs) {
    for (const auto& entry : fs::directory_iterator(logs)) {
        if (entry.path().extension() != ".jsonl")
            continue;
        std::ifstream in(entry.path());
        std::uint64_t last = 0;
        for (std::string line; std::getline(in, line);) {
            const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
            ASSERT_TRUE(event.is_object()) << entry.path() << ": " << line;
            EXPECT_GT(event.at("seq").get<std::uint64_t>(), last) << entry.path();
            last = event.at("seq").get<std::uint64_t>();
        }
    }
}

class StorageFaultsTest : public ::testing::Test {
protected:
    StorageFaultsTest() { GameTest::ResetGameDataState(); }
    ~StorageFaultsTest() override { GameTest::ResetGameDataState(); }

    fs::path DataDir() const { return root.Path() / "data"; }
    fs::path ErrFile() const { return root.Path() / "stderr.txt"; }

    GameTest::TempFolder root;
};

TEST_F(StorageFaultsTest, AFullDiskKeepsProgressInMemoryAndSavesItWhenSpaceReturns) {
    Child child(DataDir(), ErrFile(), 40 * 1024);
    ASSERT_TRUE(child.Started());
    child.ReadUntil(kAttemptsBeforeRecovery, Clock::now() + std::chrono::seconds(60));
    ASSERT_EQ(child.Lines.size(), static_cast<std::size_t>(kAttemptsBeforeRecovery))
        << child.Stderr();
    const auto told = LinesWith(child.Stderr(), "could not save");
    ASSERT_EQ(told.size(), 1u) << child.Stderr();
    EXPECT_NE(told[0].find("no space"), std::string::npos) << told[0];

    ASSERT_TRUE(child.LiftFileSizeLimit());
    const int status = child.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << child.Stderr();
    ASSERT_EQ(child.Lines.size(), static_cast<std::size_t>(kAttempts));
    ExpectProgressKeptInMemory(child.Lines);
    EXPECT_EQ(LinesWith(child.Stderr(), "could not save").size(), 1u) << child.Stderr();
    ExpectStoredAsReported(DataDir(), child.Lines.back());
    ExpectWholeEventLogs(DataDir() / "logs");
}

struct VanishingFolder {
    const char* Name;
    std::function<void(const fs::path& folder)> Vanish;
    std::function<void(const fs::path& folder)> ComeBack;
};

void PrintTo(const VanishingFolder& c, std::ostream* os) {
    *os << c.Name;
}

fs::path Away(const fs::path& folder) {
    return folder.string() + ".away";
}

const VanishingFolder VanishingFolders[] = {
    {"DeletedThenMadeAgain", [](const fs::path& f) { fs::remove_all(f); },
     [](const fs::path& f) { fs::create_directory(f); }},
    {"MovedAwayAndBack", [](const fs::path& f) { fs::rename(f, Away(f)); },
     [](const fs::path& f) { fs::rename(Away(f), f); }},
};

class VanishingFolderTest : public StorageFaultsTest,
                            public ::testing::WithParamInterface<VanishingFolder> {};

TEST_P(VanishingFolderTest, KeepsProgressAndUsesTheFolderWhenItComesBack) {
    Child child(DataDir(), ErrFile());
    ASSERT_TRUE(child.Started());
    child.ReadUntil(1, Clock::now() + std::chrono::seconds(60));
    ASSERT_EQ(child.Lines.size(), 1u) << child.Stderr();
    GetParam().Vanish(DataDir());
    child.ReadUntil(kAttemptsBeforeRecovery, Clock::now() + std::chrono::seconds(60));
    ASSERT_EQ(child.Lines.size(), static_cast<std::size_t>(kAttemptsBeforeRecovery))
        << child.Stderr();
    const auto told = LinesWith(child.Stderr(), "could not save");
    ASSERT_EQ(told.size(), 1u) << child.Stderr();
    EXPECT_NE(told[0].find("is gone"), std::string::npos) << told[0];
    EXPECT_FALSE(fs::exists(DataDir())) << "the game must not make the folder itself";

    GetParam().ComeBack(DataDir());
    const int status = child.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << child.Stderr();
    ASSERT_EQ(child.Lines.size(), static_cast<std::size_t>(kAttempts));
    ExpectProgressKeptInMemory(child.Lines);
    EXPECT_EQ(LinesWith(child.Stderr(), "could not save").size(), 1u) << child.Stderr();
    ExpectStoredAsReported(DataDir(), child.Lines.back());
}

INSTANTIATE_TEST_SUITE_P(Faults, VanishingFolderTest, ::testing::ValuesIn(VanishingFolders),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

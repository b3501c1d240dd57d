// The machine's storage failing under the real program: the built gulpa plays headless in a child
// process while its disk is full (a file-size limit), its data folder vanishes or turns read-only.
// Play must go on with its progress kept in memory, the player is told once, and once the cause
// goes away the database holds exactly what the child reported, and is sound.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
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
    Child(const fs::path& dataDir, const fs::path& errFile, rlim_t fileSizeLimit = RLIM_INFINITY,
          std::optional<AppTest::ChildUser> user = std::nullopt)
        : GulpaChild({"--headless", "--data-dir", dataDir.string(), "--autoplay",
                      std::to_string(kAttempts), "--json", "--seed", "3"},
                     errFile, fileSizeLimit, user) {}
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

// Adds or removes the write bits of the folder and of everything below it.
void SetWritable(const fs::path& folder, bool writable) {
    const auto change = [writable](const fs::path& p) {
        if (writable)
            fs::permissions(p, fs::perms::owner_write, fs::perm_options::add);
        else
            fs::permissions(
                p, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                fs::perm_options::remove);
    };
    change(folder);
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        change(entry.path());
}

// Whether a file can be made in the folder by this process (file modes bind it).
bool CanCreateIn(const fs::path& folder) {
    const fs::path probe = folder / "probe";
    std::ofstream out(probe);
    const bool created = out.is_open();
    out.close();
    std::error_code ec;
    fs::remove(probe, ec);
    return created;
}

TEST_F(StorageFaultsTest, AReadOnlyFolderKeepsProgressAndIsWrittenAgainWhenWritable) {
    // Root ignores file modes: the child then runs as the unprivileged "nobody", who owns the
    // folder.
    std::optional<AppTest::ChildUser> user;
    fs::create_directory(DataDir());
    if (geteuid() == 0) {
        user = AppTest::ChildUser{65534, 65534};
        ASSERT_EQ(chown(DataDir().c_str(), user->Uid, user->Gid), 0);
        fs::permissions(root.Path(),
                        fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    }
    Child child(DataDir(), ErrFile(), RLIM_INFINITY, user);
    ASSERT_TRUE(child.Started());
    child.ReadUntil(1, Clock::now() + std::chrono::seconds(60));
    if (child.Lines.empty()) {
        const int status = child.Wait();
        if (user && WIFEXITED(status) && WEXITSTATUS(status) == AppTest::kCannotSwitchUser)
            GTEST_SKIP() << "running as root without the right to switch to an unprivileged user";
        FAIL() << status << child.Stderr();
    }
    SetWritable(DataDir(), false);
    if (!user && CanCreateIn(DataDir())) {
        SetWritable(DataDir(), true);
        GTEST_SKIP() << "file modes do not bind this user here";
    }
    child.ReadUntil(kAttemptsBeforeRecovery, Clock::now() + std::chrono::seconds(60));
    const std::size_t readOnlyLines = child.Lines.size();
    SetWritable(DataDir(), true);
    ASSERT_EQ(readOnlyLines, static_cast<std::size_t>(kAttemptsBeforeRecovery)) << child.Stderr();

    const int status = child.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << child.Stderr();
    ASSERT_EQ(child.Lines.size(), static_cast<std::size_t>(kAttempts));
    ExpectProgressKeptInMemory(child.Lines);
    // The store keeps writing through the file it holds open; the event logs, opened per write,
    // are refused and each says so once.
    const std::string err = child.Stderr();
    EXPECT_LE(LinesWith(err, "could not save").size(), 1u) << err;
    const auto refused = LinesWith(err, "cannot be written (Permission denied)");
    EXPECT_FALSE(refused.empty()) << err;
    for (const std::string& line : refused) {
        const std::string log = line.substr(0, line.find(" cannot"));
        EXPECT_EQ(std::count_if(refused.begin(), refused.end(),
                                [&](const std::string& l) { return l.starts_with(log); }),
                  1)
            << err;
    }
    ExpectStoredAsReported(DataDir(), child.Lines.back());
    ExpectWholeEventLogs(DataDir() / "logs");
}

INSTANTIATE_TEST_SUITE_P(Faults, VanishingFolderTest, ::testing::ValuesIn(VanishingFolders),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

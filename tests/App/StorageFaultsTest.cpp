// The machine's storage failing under the real program: the built gulpa plays headless in a child
// process while its disk is full (a file-size limit), its data folder vanishes or turns read-only.
// Play must go on with its progress kept in memory, the player is told once in one line for the
// store and the event logs together, and once the cause goes away one line says saving works
// again, and the database holds exactly what the child reported, and is sound.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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

std::vector<std::string> LinesWith(const std::string& text, std::string_view part) {
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(part) != std::string::npos)
            found.push_back(line);
    return found;
}

class Child : public AppTest::GulpaChild {
public:
    Child(const fs::path& dataDir, const fs::path& errFile, rlim_t fileSizeLimit = RLIM_INFINITY,
          std::optional<AppTest::ChildUser> user = std::nullopt,
          const std::vector<std::string>& more = {}, int attempts = kAttempts)
        : GulpaChild(Args(dataDir, more, attempts), errFile, fileSizeLimit, user) {}

private:
    static std::vector<std::string> Args(const fs::path& dataDir,
                                         const std::vector<std::string>& more, int attempts) {
        std::vector<std::string> args{"--headless",
                                      "--data-dir",
                                      dataDir.string(),
                                      "--autoplay",
                                      std::to_string(attempts),
                                      "--json",
                                      "--seed",
                                      "3"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
};

// The lines the player reads about saving: that it fails, and that it works again.
struct Told {
    std::vector<std::string> Failing, Working;
};

Told ToldAboutSaving(const std::string& err) {
    return {LinesWith(err, "could not save"), LinesWith(err, "works again")};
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

std::vector<std::uint64_t> Sequence(const fs::path& file) {
    std::vector<std::uint64_t> seqs;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        seqs.push_back(nlohmann::json::parse(line, nullptr, false).value("seq", 0u));
    return seqs;
}

// Every event of a run is in its log, once: the lines of the earlier folder, then those of the
// later, number 1, 2, 3 ... without a gap.
void ExpectNoEventLost(const fs::path& earlier, const fs::path& later) {
    std::size_t logs = 0;
    for (const auto& entry : fs::directory_iterator(later)) {
        if (entry.path().extension() != ".jsonl")
            continue;
        ++logs;
        std::vector<std::uint64_t> seqs = Sequence(earlier / entry.path().filename());
        const std::vector<std::uint64_t> more = Sequence(entry.path());
        seqs.insert(seqs.end(), more.begin(), more.end());
        for (std::size_t i = 0; i < seqs.size(); ++i)
            ASSERT_EQ(seqs[i], i + 1) << entry.path();
    }
    EXPECT_GT(logs, 0u);
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Once the cause is gone: the child ends well after all its attempts, kept its progress, was told
// once that saving failed and once that it works again, and stored what it reported.
void ExpectPlayedOnAndSavedAgain(Child& child, const fs::path& dataDir) {
    const int status = child.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << child.Stderr();
    ASSERT_EQ(child.Lines.size(), static_cast<std::size_t>(kAttempts));
    ExpectProgressKeptInMemory(child.Lines);
    const Told afterwards = ToldAboutSaving(child.Stderr());
    EXPECT_EQ(afterwards.Failing.size(), 1u) << child.Stderr();
    EXPECT_EQ(afterwards.Working.size(), 1u) << child.Stderr();
    ExpectStoredAsReported(dataDir, child.Lines.back());
    ExpectWholeEventLogs(dataDir / "logs");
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
    const Told whileFull = ToldAboutSaving(child.Stderr());
    ASSERT_EQ(whileFull.Failing.size(), 1u) << child.Stderr();
    EXPECT_NE(whileFull.Failing[0].find("no space"), std::string::npos) << whileFull.Failing[0];
    EXPECT_TRUE(whileFull.Working.empty()) << child.Stderr();

    ASSERT_TRUE(child.LiftFileSizeLimit());
    ExpectPlayedOnAndSavedAgain(child, DataDir());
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
    const Told whileGone = ToldAboutSaving(child.Stderr());
    ASSERT_EQ(whileGone.Failing.size(), 1u) << child.Stderr();
    EXPECT_NE(whileGone.Failing[0].find("is gone"), std::string::npos) << whileGone.Failing[0];
    EXPECT_TRUE(whileGone.Working.empty()) << child.Stderr();
    EXPECT_FALSE(fs::exists(DataDir())) << "the game must not make the folder itself";

    GetParam().ComeBack(DataDir());
    ExpectPlayedOnAndSavedAgain(child, DataDir());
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
    // The logs write often, so that they meet the read-only folder while the child still plays.
    const fs::path settings = root.Path() / "often.json";
    std::ofstream(settings) << R"({"Platform.Analytics.FlushSeconds": 0.02})";
    Child child(DataDir(), ErrFile(), RLIM_INFINITY, user, {"--settings", settings.string()});
    ASSERT_TRUE(child.Started());
    child.ReadUntil(1, Clock::now() + std::chrono::seconds(60));
    if (child.Lines.empty()) {
        const int status = child.Wait();
        if (user && WIFEXITED(status) && WEXITSTATUS(status) == AppTest::kCannotSwitchUser)
            GTEST_SKIP() << "running as root without the right to switch to an unprivileged user";
        FAIL() << status << child.Stderr();
    }
    // Files already open are written through a mode change, so whether a log was refused used to
    // depend on whether its writer had opened its file yet. The logs folder is swapped at once for
    // an empty one that is read-only as well, so every log must make its file again in it.
    const fs::path before = root.Path() / "logs-before";
    fs::create_directory(before);
    if (user) {
        ASSERT_EQ(chown(before.c_str(), user->Uid, user->Gid), 0);
    }
    SetWritable(before, false);
    if (renameat2(AT_FDCWD, before.c_str(), AT_FDCWD, (DataDir() / "logs").c_str(),
                  RENAME_EXCHANGE) != 0)
        GTEST_SKIP() << "folders cannot be exchanged here: " << std::strerror(errno);
    SetWritable(DataDir(), false);
    if (!user && CanCreateIn(DataDir() / "logs")) {
        SetWritable(DataDir(), true);
        GTEST_SKIP() << "file modes do not bind this user here";
    }
    child.ReadUntil(kAttemptsBeforeRecovery, Clock::now() + std::chrono::seconds(60));
    // A log finds the folder read-only on its next write: wait for that line while attempts go on.
    const auto toldBy = Clock::now() + std::chrono::seconds(20);
    while (ToldAboutSaving(child.Stderr()).Failing.empty() &&
           child.Lines.size() + 1 < static_cast<std::size_t>(kAttempts) && Clock::now() < toldBy)
        child.ReadUntil(child.Lines.size() + 1, Clock::now() + std::chrono::milliseconds(50));
    const std::size_t readOnlyLines = child.Lines.size();
    const Told whileReadOnly = ToldAboutSaving(child.Stderr());
    SetWritable(DataDir(), true);
    ASSERT_GE(readOnlyLines, static_cast<std::size_t>(kAttemptsBeforeRecovery)) << child.Stderr();
    ASSERT_LT(readOnlyLines, static_cast<std::size_t>(kAttempts)) << child.Stderr();
    ASSERT_EQ(whileReadOnly.Failing.size(), 1u) << child.Stderr();
    EXPECT_NE(whileReadOnly.Failing[0].find(DataDir().string() + " (Permission denied)"),
              std::string::npos)
        << whileReadOnly.Failing[0];

    ExpectPlayedOnAndSavedAgain(child, DataDir());
    const std::string err = child.Stderr();
    EXPECT_EQ(LinesWith(err, "[warning]").size() + LinesWith(err, "[error]").size(), 2u) << err;
    ExpectNoEventLost(before, DataDir() / "logs");
}

// The logs folder removed under the running game: the engine log and the event logs make their
// files again there, and write every later line into them; there is nothing to tell.
TEST_F(StorageFaultsTest, ARemovedLogsFolderIsMadeAgainByEveryLog) {
    // The engine log's file is looked up before every line, so the test need not outlast its
    // interval.
    const fs::path settings = root.Write("settings.json", R"({"Engine.Log.FileCheckSeconds": 0})");
    Child child(DataDir(), ErrFile(), RLIM_INFINITY, std::nullopt,
                {"--log-level", "log", "--settings", settings.string()}, 2);
    ASSERT_TRUE(child.Started());
    child.ReadUntil(1, Clock::now() + std::chrono::seconds(60));
    ASSERT_EQ(child.Lines.size(), 1u) << child.Stderr();
    fs::remove_all(DataDir() / "logs");
    const std::size_t shownBefore = LinesWith(child.Stderr(), "[").size();

    const int status = child.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << child.Stderr();
    ASSERT_EQ(child.Lines.size(), 2u);
    const std::string err = child.Stderr();
    EXPECT_TRUE(ToldAboutSaving(err).Failing.empty()) << err;
    // Everything shown after the removal is in the new file, in the same order.
    std::vector<std::string> shownAfter = LinesWith(err, "[");
    shownAfter.erase(shownAfter.begin(),
                     shownAfter.begin() + static_cast<std::ptrdiff_t>(shownBefore));
    ASSERT_FALSE(shownAfter.empty()) << err;
    const std::vector<std::string> inFile =
        LinesWith(ReadAll(DataDir() / "logs" / "gulpa.log"), "[");
    ASSERT_GE(inFile.size(), shownAfter.size());
    EXPECT_TRUE(std::equal(shownAfter.rbegin(), shownAfter.rend(), inFile.rbegin()))
        << "standard error after the removal:\n"
        << ::testing::PrintToString(shownAfter) << "\nthe new log file:\n"
        << ::testing::PrintToString(inFile);
    ExpectWholeEventLogs(DataDir() / "logs");
    for (const char* log : {"product-analytics.jsonl", "custom-analytics.jsonl"})
        EXPECT_TRUE(fs::exists(DataDir() / "logs" / log)) << log;
}

INSTANTIATE_TEST_SUITE_P(Faults, VanishingFolderTest, ::testing::ValuesIn(VanishingFolders),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

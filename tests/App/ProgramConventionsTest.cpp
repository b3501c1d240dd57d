// The built program as a user starts it: what it says on standard error, its exit code, and what
// it leaves in the folders it was pointed at.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "App/GulpaChild.h"
#include "Engine/Prefs/Preferences.h"
#include "Game/Data/GlobalPrefs.h"
#include "Game/Data/Profile.h"
#include "Game/GameTestSupport.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds kDeadline{60};

// One environment variable set (or unset: nullopt) for the children of one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : _name(name) {
        if (const char* old = std::getenv(name))
            _old = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (_old)
            setenv(_name.c_str(), _old->c_str(), 1);
        else
            unsetenv(_name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string _name;
    std::optional<std::string> _old;
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int ExitCode(const AppTest::ChildRun& run) {
    return run.TimedOut || !WIFEXITED(run.Status) ? -1 : WEXITSTATUS(run.Status);
}

// Sanitizer builds: the window's system libraries (D-Bus through SDL, Mesa) keep allocations to
// the end, so leak checking stays with the headless runs of the game's own code.
std::string WithoutLeakCheck() {
    const char* options = std::getenv("ASAN_OPTIONS");
    return std::string(options && *options ? std::string(options) + ":" : "") + "detect_leaks=0";
}

// A display number that no X server holds.
std::string DisplayWithoutServer() {
    for (int n = 917;; ++n)
        if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
            !fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
            return ":" + std::to_string(n);
}

class ProgramConventionsTest : public ::testing::Test {
protected:
    ProgramConventionsTest() { GameTest::ResetGameDataState(); }
    ~ProgramConventionsTest() override { GameTest::ResetGameDataState(); }

    AppTest::ChildRun Run(const std::vector<std::string>& args) {
        return AppTest::RunGulpa(args, folder.Path() / "stderr.txt", kDeadline);
    }

    GameTest::TempFolder folder;
};

// A display that is named but does not answer is no display: the same one line, exit 2 (the
// window used to open on a driver that shows nothing and run for ever).
TEST_F(ProgramConventionsTest, ADisplayWithoutAServerEndsLikeNoDisplay) {
    const ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt),
        driver("SDL_VIDEODRIVER", std::nullopt), asan("ASAN_OPTIONS", WithoutLeakCheck());
    const std::string named = DisplayWithoutServer();
    for (const std::optional<std::string>& display :
         {std::optional<std::string>(named), std::optional<std::string>()}) {
        const ScopedEnv x11("DISPLAY", display);
        const AppTest::ChildRun run = Run({"--data-dir", (folder.Path() / "data").string()});
        SCOPED_TRACE(display.value_or("no DISPLAY"));
        EXPECT_EQ(ExitCode(run), 2) << run.Stderr;
        const std::vector<std::string> lines = Lines(run.Stderr);
        ASSERT_EQ(lines.size(), 1u) << run.Stderr;
        EXPECT_TRUE(lines[0].starts_with("gulpa: cannot open the game window (no display"))
            << lines[0];
        EXPECT_NE(lines[0].find("run 'gulpa --headless'"), std::string::npos) << lines[0];
        if (display) {
            EXPECT_NE(lines[0].find("DISPLAY=" + named), std::string::npos) << lines[0];
        }
    }
}

// A data folder or settings file that was asked for and cannot be used ends the run at once with
// one line naming the path and the reason (they used to be logged while play went on, exit 0).
TEST_F(ProgramConventionsTest, AnUnusableDataFolderOrSettingsFileEndsTheRunInOneLine) {
    const fs::path file = folder.Write("a-file", "not a folder");
    const fs::path list = folder.Write("list.json", "[1, 2]");
    const fs::path broken = folder.Write("broken.json", "{\"Platform.Ads.AutoClose\": tru}");
    const std::string data = (folder.Path() / "data").string();
    const struct {
        std::vector<std::string> Args;
        std::string Named;
        const char* Why;
    } cases[] = {
        {{"--data-dir", file.string()}, "--data-dir " + file.string(), "Not a directory"},
        {{"--data-dir", (file / "below").string()},
         "--data-dir " + (file / "below").string(),
         "Not a directory"},
        {{"--data-dir", data, "--settings", list.string()},
         list.string() + ":1:1",
         "expected a JSON object of settings"},
        {{"--data-dir", data, "--settings", broken.string()},
         broken.string() + ":1:",
         "expected a JSON object of settings"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--headless", "--seconds", "1"};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const AppTest::ChildRun run = Run(args);
        SCOPED_TRACE(c.Named);
        EXPECT_EQ(ExitCode(run), 1) << run.Stderr;
        const std::vector<std::string> lines = Lines(run.Stderr);
        ASSERT_EQ(lines.size(), 1u) << run.Stderr;
        EXPECT_TRUE(lines[0].starts_with("gulpa: " + c.Named)) << lines[0];
        EXPECT_NE(lines[0].find(c.Why), std::string::npos) << lines[0];
    }
    EXPECT_FALSE(fs::exists(folder.Path() / "data" / "preferences.db"));
}

// At the default level standard error carries the problems only; the debug lines are all in the
// log file, and on standard error again when asked for. A settings key with a typo and a value
// of the wrong type are named once each.
TEST_F(ProgramConventionsTest, StandardErrorCarriesProblemsAndTheLogFileEverything) {
    const fs::path data = folder.Path() / "data";
    const fs::path typo = folder.Write(
        "typo.json", R"({"Platform.Ads.AutoClos": false, "Platform.Ads.AutoClose": "no"})");
    const std::vector<std::string> args = {"--headless",  "--seconds",  "3",          "--data-dir",
                                           data.string(), "--settings", typo.string()};
    const AppTest::ChildRun quiet = Run(args);
    ASSERT_TRUE(quiet.ExitedCleanly()) << quiet.Stderr;
    const std::vector<std::string> shown = Lines(quiet.Stderr);
    ASSERT_FALSE(shown.empty());
    for (const std::string& line : shown)
        EXPECT_TRUE(line.starts_with("[warning] ") || line.starts_with("[error] ")) << line;
    // The typo, and the wrong-typed value read by several parts of the game, once each.
    for (const char* key : {"'Platform.Ads.AutoClos'", "'Platform.Ads.AutoClose'"})
        EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                                [key](const std::string& line) {
                                    return line.find(key) != std::string::npos;
                                }),
                  1)
            << key << "\n"
            << quiet.Stderr;
    const std::string logFile = ReadAll(data / "logs" / "gulpa.log");
    EXPECT_NE(logFile.find("[log] >>>>> Remote Configs <<<<<<"), std::string::npos) << logFile;

    std::vector<std::string> verbose = args;
    verbose.insert(verbose.end(), {"--log-level", "log"});
    const AppTest::ChildRun loud = Run(verbose);
    ASSERT_TRUE(loud.ExitedCleanly()) << loud.Stderr;
    EXPECT_NE(loud.Stderr.find("[log] >>>>> Remote Configs <<<<<<"), std::string::npos)
        << loud.Stderr;
}

// The player's own store, as a headless run without --data-dir finds it in the XDG folder.
struct PlayerStore {
    int Level = 0;
    int AppOpenCount = 0;
};

void WriteStore(const fs::path& folder, PlayerStore store) {
    ASSERT_TRUE(Engine::Preferences::OpenPersistent(folder));
    Gulpa::Profile::SetLevel(store.Level);
    Gulpa::GlobalPrefs::SetAppOpenCount(store.AppOpenCount);
    Engine::Preferences::Reset();
}

PlayerStore ReadStore(const fs::path& folder) {
    EXPECT_TRUE(Engine::Preferences::OpenPersistent(folder));
    PlayerStore store{Gulpa::Profile::Level(), Gulpa::GlobalPrefs::AppOpenCount()};
    Engine::Preferences::Reset();
    return store;
}

// Headless runs are for tests and tools: without --data-dir they keep their preferences in memory
// (a bot run used to play the player's levels and count their launches).
TEST_F(ProgramConventionsTest, HeadlessPlayWithoutADataFolderLeavesThePlayersProgressAlone) {
    const fs::path xdgData = folder.Path() / "xdg-data", player = xdgData / "gulpa";
    const ScopedEnv dataHome("XDG_DATA_HOME", xdgData.string());
    const ScopedEnv cacheHome("XDG_CACHE_HOME", (folder.Path() / "xdg-cache").string());

    const AppTest::ChildRun fresh = Run({"--headless", "--autoplay", "1", "--json", "--seed", "3"});
    ASSERT_TRUE(fresh.ExitedCleanly()) << fresh.Stderr;
    ASSERT_EQ(fresh.Lines.size(), 1u);
    EXPECT_FALSE(fs::exists(player / "preferences.db")) << "a store was made for the player";

    WriteStore(player, {4, 0});
    const AppTest::ChildRun played =
        Run({"--headless", "--autoplay", "1", "--json", "--seed", "3"});
    ASSERT_TRUE(played.ExitedCleanly()) << played.Stderr;
    ASSERT_EQ(played.Lines.size(), 1u);
    EXPECT_EQ(played.Lines[0].value("level", -1), 0)
        << "the run did not start from a fresh profile";
    const PlayerStore after = ReadStore(player);
    EXPECT_EQ(after.Level, 4);
    EXPECT_EQ(after.AppOpenCount, 0);

    // With a folder the run is real play and keeps what it did there.
    const fs::path data = folder.Path() / "data";
    ASSERT_TRUE(Run({"--headless", "--autoplay", "1", "--seed", "3", "--data-dir", data.string()})
                    .ExitedCleanly());
    EXPECT_EQ(ReadStore(data).AppOpenCount, 1);
    EXPECT_EQ(ReadStore(player).Level, 4);
}

// A run that opens a chosen level (to look at it, or to play it again) starts there on a profile
// in memory: the saved progress in the data folder is neither read nor written.
TEST_F(ProgramConventionsTest, AChosenStartLevelIsPlayedWithoutTouchingSavedProgress) {
    const fs::path data = folder.Path() / "data";
    WriteStore(data, {4, 0});
    const fs::path settings = folder.Write("start.json", R"({"Game.StartLevel": 13})");
    const AppTest::ChildRun run =
        Run({"--headless", "--autoplay", "1", "--json", "--seed", "3", "--data-dir", data.string(),
             "--settings", settings.string()});
    ASSERT_TRUE(run.ExitedCleanly()) << run.Stderr;
    ASSERT_EQ(run.Lines.size(), 1u);
    EXPECT_EQ(run.Lines[0].value("level", -1), 13);
    const PlayerStore after = ReadStore(data);
    EXPECT_EQ(after.Level, 4);
    EXPECT_EQ(after.AppOpenCount, 0);
}

// The window's quit path ends play cleanly: exit 0, the session's end reported, the store written
// and released. Closing the window, Esc and Ctrl+Q all reach it (see InputTranslatorTest); here
// SDL turns SIGTERM into the same quit request. The window opens on SDL's off-screen driver.
TEST_F(ProgramConventionsTest, QuittingTheWindowSavesAndExitsZero) {
    const ScopedEnv driver("SDL_VIDEODRIVER", std::string("offscreen"));
    const ScopedEnv audio("SDL_AUDIODRIVER", std::string("dummy"));
    const ScopedEnv asan("ASAN_OPTIONS", WithoutLeakCheck());
    const fs::path data = folder.Path() / "data", err = folder.Path() / "stderr.fifo";
    ASSERT_EQ(mkfifo(err.c_str(), 0600), 0);
    // Read and write ends held here: the child's open never blocks, and reading never sees an end.
    const int fifo = open(err.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(fifo, 0);

    AppTest::GulpaChild child({"--data-dir", data.string()}, err);
    ASSERT_TRUE(child.Started());
    // The loading scene has run once the log file says the session started; standard error would
    // say first if the window could not open.
    const fs::path log = data / "logs" / "gulpa.log";
    std::string shown;
    bool started = false;
    const auto deadline = Clock::now() + kDeadline;
    while (!started && !shown.starts_with("gulpa:") && Clock::now() < deadline) {
        pollfd p{fifo, POLLIN, 0};
        if (poll(&p, 1, 200) > 0) {
            char buffer[4096];
            const ssize_t n = read(fifo, buffer, sizeof buffer);
            if (n > 0)
                shown.append(buffer, static_cast<std::size_t>(n));
        }
        started = ReadAll(log).find("SESSION START") != std::string::npos;
    }
    if (shown.starts_with("gulpa: cannot open the game window")) {
        close(fifo);
        GTEST_SKIP() << "no OpenGL 3.3 on the off-screen driver: " << shown;
    }
    ASSERT_TRUE(started) << "no session start before the deadline; standard error: " << shown;

    ::kill(child.Pid(), SIGTERM);
    // The few warnings still to come fit in the pipe; the read end stays open until the end.
    const int status = child.Wait();
    close(fifo);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_NE(ReadAll(data / "logs" / "product-analytics.jsonl").find("session_end"),
              std::string::npos);
    EXPECT_EQ(ReadStore(data).AppOpenCount, 1);
}

}  // namespace

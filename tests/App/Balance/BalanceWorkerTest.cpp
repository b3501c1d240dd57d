// The balance report's worker: the task lines it reads, and, as gulpa runs it in a child process,
// that each attempt it plays is the attempt a fresh run of that one task plays, whatever it played
// before; a line that is no task and an attempt that fails are answered with an error line, and
// the worker goes on with the next task.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "App/Balance/BalanceWorker.h"
#include "App/GulpaChild.h"

namespace {

using namespace Gulpa::App;

TEST(BalanceWorkerTaskTest, ReadsLevelCoinsAndSeedAndRefusesEverythingElse) {
    const struct {
        const char* Line;
        bool Valid;
        int Level, Coins;
        std::uint32_t Seed;
    } cases[] = {
        {"3:150 7", true, 3, 150, 7},
        {"0:0 0", true, 0, 0, 0},
        {"59:2000 4294967295", true, 59, 2000, 4294967295u},
        {"3:150", false, 0, 0, 0},
        {"3 150 7", false, 0, 0, 0},
        {"3:150  7", false, 0, 0, 0},
        {"-1:0 2", false, 0, 0, 0},
        {"3:-5 2", false, 0, 0, 0},
        {"3:150 7x", false, 0, 0, 0},
        {"3:150 4294967296", false, 0, 0, 0},
        {"3:99999999999 1", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto task = ParseWorkerTask(c.Line, error);
        ASSERT_EQ(task.has_value(), c.Valid) << c.Line;
        if (!c.Valid) {
            EXPECT_EQ(error, std::string("a task must be LEVEL:COINS SEED, three whole numbers of "
                                         "at least 0, not \"") +
                                 c.Line + "\"");
            continue;
        }
        EXPECT_EQ(task->Start.Level, c.Level) << c.Line;
        EXPECT_EQ(task->Start.Coins, c.Coins) << c.Line;
        EXPECT_EQ(task->Seed, c.Seed) << c.Line;
        EXPECT_EQ(WorkerTaskLine(*task), c.Line);
    }
}

class BalanceWorkerRunTest : public testing::Test {
protected:
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() /
               ("gulpa-balance-worker-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }

    // The worker's answers to these task lines, given on its standard input.
    std::vector<nlohmann::json> Answers(const std::vector<std::string>& tasks,
                                        const std::string& dataDir) {
        const std::filesystem::path input = _dir / "tasks.txt";
        std::ofstream out(input);
        for (const std::string& t : tasks)
            out << t << "\n";
        out.close();
        // The child takes this program's standard input: the task file, for as long as it starts.
        const int saved = dup(STDIN_FILENO);
        const int file = open(input.c_str(), O_RDONLY);
        dup2(file, STDIN_FILENO);
        close(file);
        AppTest::GulpaChild worker(
            {"--headless", "--autoplay", "1", "--bot", "player", "--balance-worker", "--data-dir",
             dataDir, "--log-level", "error"},
            _dir / "worker.stderr");
        dup2(saved, STDIN_FILENO);
        close(saved);
        worker.ReadUntil(tasks.size() + 1,
                         AppTest::GulpaChild::Clock::now() + std::chrono::seconds(120));
        const int status = worker.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << worker.Stderr();
        return worker.Lines;
    }

    std::filesystem::path _dir;
};

TEST_F(BalanceWorkerRunTest, EachAttemptIsTheAttemptOfAFreshRunWhateverCameBefore) {
    const auto answers = Answers({"0:30 1", "no task", "0:0 2"}, (_dir / "data").string());
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0]["seed"], 1);
    EXPECT_EQ(answers[0]["start_coins"], 30);
    EXPECT_EQ(answers[1],
              nlohmann::json({{"error",
                               "a task must be LEVEL:COINS SEED, three whole numbers of at least "
                               "0, not \"no task\""}}));
    // After another attempt in the same worker, as in a run of its own.
    const auto fresh = AppTest::RunGulpa(
        {"--headless", "--autoplay", "1", "--bot", "player", "--seed", "2", "--balance-start",
         "0:0", "--data-dir", (_dir / "fresh").string(), "--log-level", "error"},
        _dir / "fresh.stderr", std::chrono::seconds(120));
    ASSERT_TRUE(fresh.ExitedCleanly()) << fresh.Stderr;
    ASSERT_EQ(fresh.Lines.size(), 1u);
    EXPECT_EQ(answers[2], fresh.Lines[0]) << "the attempt depends on what the worker played before";
}

TEST_F(BalanceWorkerRunTest, AFailedAttemptIsAnsweredWithItsExitAndTheWorkerGoesOn) {
    // A data folder below a file cannot be made: every attempt ends at once with exit 1.
    std::ofstream(_dir / "file") << "x";
    const auto answers = Answers({"0:0 1", "0:0 2"}, (_dir / "file" / "data").string());
    ASSERT_EQ(answers.size(), 2u);
    for (const auto& answer : answers)
        EXPECT_EQ(answer, nlohmann::json({{"error", "exit 1"}}));
}

}  // namespace

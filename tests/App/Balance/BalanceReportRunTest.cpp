// The balance report as gulpa makes it, in child processes: four shards merged give exactly the
// report and attempt file of one unsharded run, and bad requests and bad attempt files end the
// run with one line and exit 2 (usage) or 1 (bad data).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "App/GulpaChild.h"

namespace {

using AppTest::RunGulpa;

// Starts gulpa as a child process and judges it by its exit status, its stderr and the files it
// leaves in a folder made for the test. The merge test plays one plan twice, once split over four
// children and once whole, then joins the pieces and compares the files byte for byte through
// Read. The refusal test runs one child per bad request. Read gives an empty string for a file
// that cannot be opened, so equal texts alone do not prove that a file was written.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class BalanceReportRunTest : public testing::Test {
protected:
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() /
               ("gulpa-balance-run-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_dir);
        // The levels' pictures need a window; without a display the report says so, the same
        // way in every run compared here.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
            unsetenv(name);
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }

    // Adds --headless unless it already comes first, so args must not be empty. The child is given
    // a limit of 120 seconds.
    AppTest::ChildRun Gulpa(std::vector<std::string> args) {
        if (args.front() != "--headless")
            args.insert(args.begin(), "--headless");
        return RunGulpa(args, _dir / "stderr.txt", std::chrono::seconds(120));
    }
    static int ExitCode(const AppTest::ChildRun& run) {
        // A child that did not exit by itself, such as one ended by a signal, gives -1, which
        // matches none of the expected codes.
        return WIFEXITED(run.Status) ? WEXITSTATUS(run.Status) : -1;
    }
    std::string Path(const std::string& name) const { return (_dir / name).string(); }

    std::filesystem::path _dir;
};

TEST_F(BalanceReportRunTest, FourShardsMergedGiveTheReportOfOneRun) {
    // The tutorial level is the quickest to play; four runs make one attempt per shard.
    const std::vector<std::string> plan = {"--levels", "0", "--runs", "4", "--jobs", "4"};
    // Puts the same plan behind every playing command, so the shards and the whole run cover the
    // same attempts.
    const auto with = [&](std::vector<std::string> args) {
        args.insert(args.begin(), "--headless");
        args.insert(args.end(), plan.begin(), plan.end());
        return args;
    };
    // The shard children are started here and waited for further down, so they can play while the
    // whole run does.
    std::vector<std::unique_ptr<AppTest::GulpaChild>> shards;
    // No plan is added to the merge, because --runs is refused together with --from-json. That
    // option stays last so that the names pushed in the loop become its list.
    std::vector<std::string> merge = {"--balance-report", Path("merged.html"), "--from-json"};
    for (int k = 1; k <= 4; ++k) {
        const std::string shard = "shard" + std::to_string(k);
        shards.push_back(std::make_unique<AppTest::GulpaChild>(
            with({"--balance-report", Path(shard + ".html"), "--shard", std::to_string(k) + "/4"}),
            _dir / (shard + ".stderr")));
        merge.push_back(Path(shard + ".json"));
    }
    const auto whole = Gulpa(with({"--balance-report", Path("whole.html")}));
    ASSERT_TRUE(whole.ExitedCleanly()) << whole.Stderr;
    // Every shard must have ended well before the merge, which reads the JSON files they write.
    for (auto& shard : shards) {
        const int status = shard->Wait();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shard->Stderr();
    }
    for (int k = 1; k <= 4; ++k)
        EXPECT_FALSE(std::filesystem::exists(_dir / ("shard" + std::to_string(k) + ".html")))
            << "a shard writes only its JSON";
    const auto merged = Gulpa(merge);
    ASSERT_TRUE(merged.ExitedCleanly()) << merged.Stderr;
    const std::string report = Read(_dir / "whole.html");
    // Shows that the report has real content; without this, two missing files would compare as
    // equal below.
    EXPECT_NE(report.find("4 attempts"), std::string::npos);
    EXPECT_EQ(Read(_dir / "merged.html"), report);
    EXPECT_EQ(Read(_dir / "merged.json"), Read(_dir / "whole.json"));
    EXPECT_TRUE(merged.Stderr.empty()) << merged.Stderr;
}

TEST_F(BalanceReportRunTest, BadRequestsAndBadFilesEndTheRunInOneLine) {
    std::ofstream(_dir / "broken.json") << "{\"gulpa_balance\": 1, \"bot\": ";
    const struct {
        std::vector<std::string> Args;
        int Code;
        std::string Says;
    } cases[] = {
        {{"--levels", "0-999"}, 2, "gulpa: --levels 0-999: the meta file has levels 0-"},
        {{"--shard", "5/4"}, 2, "gulpa: --shard 5/4: there is no slice 5 of 4"},
        {{"--from-json", Path("missing.json")}, 1, "missing.json: no such file"},
        {{"--from-json", Path("broken.json")}, 1, "broken.json:1:"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--balance-report", Path("r.html")};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const auto run = Gulpa(args);
        EXPECT_EQ(ExitCode(run), c.Code) << c.Says << "\n" << run.Stderr;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // test of the prefix.
        EXPECT_EQ(run.Stderr.rfind("gulpa: ", 0), 0u) << run.Stderr;
        EXPECT_NE(run.Stderr.find(c.Says), std::string::npos) << run.Stderr;
        // One newline in the whole output means one line, with no usage text or second error after
        // it.
        EXPECT_EQ(std::count(run.Stderr.begin(), run.Stderr.end(), '\n'), 1) << run.Stderr;
        // A refused request must leave no report behind. All cases share this name, so a file left
        // by one would also fail the cases after it.
        EXPECT_FALSE(std::filesystem::exists(_dir / "r.html"));
    }
}

}  // namespace

/*
 * Makes a balance report from start to end. PrepareAttempts fills one AttemptFile, either with
 * merged shards or with the facts and range of a run to play, and PlayAttempts then adds the
 * attempts that the workers answer with. The same file is written as JSON and, unless it is a
 * shard, summarized into the HTML page. The start pictures are taken on a second thread while the
 * attempts play, and RunBalanceReport waits for them just before the page is built. Errors travel
 * up as text and become an exit code through Refuse.
 */
#include "App/Balance/BalanceReport.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iostream>
#include <map>
#include <thread>

#include "App/Balance/AttemptFile.h"
#include "App/Balance/AttemptPlan.h"
#include "App/Balance/BalanceStats.h"
#include "App/Balance/BalanceWorker.h"
#include "App/Balance/ChildProcesses.h"
#include "App/Balance/LevelPictures.h"
#include "App/Balance/ProgressBar.h"
#include "App/Balance/ReportHtml.h"
#include "Engine/Resources/Settings.h"

namespace Gulpa::App {

namespace {

// Exit code for unreadable input, failed attempts and output that cannot be written; a level range
// outside the meta file gets kUsageExitCode instead.
constexpr int kBadData = 1;

// Hands back the code it is given, so that a caller can report and leave in one return statement.
int Refuse(int code, const std::string& why) {
    std::cerr << "gulpa: " << why << std::endl;
    return code;
}

// A scratch folder for the workers, removed when the run ends.
class ScratchFolder {
public:
    ScratchFolder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            (std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / "gulpa-balance-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern holds a real folder name only after
        // success. On failure _path stays empty, which RunBalanceReport tests and the destructor
        // takes as nothing to remove.
        if (mkdtemp(pattern.data()))
            _path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        if (!_path.empty())
            std::filesystem::remove_all(_path, ec);
    }
    // A copy would be a second owner and would remove the folder while the first still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// What every child is given besides its own task: the run's settings and advertisements.
std::vector<std::string> SharedArgs(const Options& options) {
    std::vector<std::string> args{"--ads", options.Ads};
    // An absolute path names the same file whatever folder the child resolves it from.
    if (options.SettingsFile)
        args.insert(args.end(), {"--settings", std::filesystem::absolute(*options.SettingsFile)});
    return args;
}

int Jobs(const Options& options) {
    if (options.Balance.Jobs > 0)
        return options.Balance.Jobs;
    // hardware_concurrency returns 0 when the count is unknown; the maximum keeps at least one
    // job.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// What went wrong with the answer to one attempt; empty when it is the attempt.
std::string AnswerProblem(const ChildEnd& end, BalanceAttempt& attempt) {
    std::string problem;
    // The exit status comes first: a child that ended badly may have left no output, or half of
    // it, to judge.
    if (end.Status != 0)
        return "exit " + std::to_string(end.Status) +
               (end.LastError.empty() ? "" : ": " + end.LastError);
    // With exceptions turned off, text that is not JSON gives a discarded value, which is tested
    // below before FromJson sees it.
    const auto json = nlohmann::json::parse(end.Output, nullptr, false);
    // RunWorkers passes on a worker's line with status 0 even when the attempt failed, so such a
    // failure shows up here, as an error object.
    if (json.is_object() && json.contains("error") && json["error"].is_string())
        return json["error"].get<std::string>() +
               (end.LastError.empty() ? "" : ": " + end.LastError);
    if (json.is_discarded() || !FromJson(json, attempt, problem))
        return "its output is no attempt" + (problem.empty() ? "" : ": " + problem);
    return {};
}

// Plays the planned attempts on workers (`gulpa --balance-worker`, one attempt at a time each);
// false (with error) when an attempt failed.
bool PlayAttempts(const Options& options, const std::vector<PlannedAttempt>& plan,
                  AttemptFile& file, const std::filesystem::path& scratch, std::string& error) {
    const std::string bot = options.Bot == BotKind::Player ? "player" : "perfect";
    ProgressBar progress(static_cast<int>(plan.size()),
                         options.Balance.Progress || StandardErrorIsTerminal());
    // Later levels take longer: they go first, so that the last workers do not run on alone.
    std::vector<PlannedAttempt> order = plan;
    // The stable sort keeps the plan's order among the attempts of one level.
    std::stable_sort(
        order.begin(), order.end(),
        [](const PlannedAttempt& a, const PlannedAttempt& b) { return a.Level > b.Level; });
    std::vector<WorkerJob> jobs;
    for (const PlannedAttempt& p : order) {
        const LevelFacts* facts = file.Meta.Find(p.Level);
        WorkerJob job;
        // Level 12 with 340 start coins and seed 7 becomes the line "12:340 7".
        job.Line = WorkerTaskLine({{p.Level, facts ? facts->StartCoins : 0}, p.Seed});
        // Done is called inside RunWorkers on this thread, so the captured references stay valid
        // and adding to file needs no lock. Only the first error is kept.
        job.Done = [&file, &error, &progress, p](const ChildEnd& end) {
            progress.Advance();
            BalanceAttempt attempt;
            const std::string problem = AnswerProblem(end, attempt);
            if (problem.empty())
                file.Attempts.push_back(std::move(attempt));
            else if (error.empty())
                error = "the attempt at level " + std::to_string(p.Level) + " seed " +
                        std::to_string(p.Seed) + " failed (" + problem + ")";
        };
        jobs.push_back(std::move(job));
    }
    // Start replaces {slot} with the worker's own folder, so workers running side by side do not
    // share a data folder.
    std::vector<std::string> args = {"--headless", "--autoplay",      "1",           "--bot",
                                     bot,          "--data-dir",      "{slot}/data", "--log-level",
                                     "error",      "--balance-worker"};
    const std::vector<std::string> shared = SharedArgs(options);
    args.insert(args.end(), shared.begin(), shared.end());
    // The first error stops the handing out of jobs; attempts already being played still finish
    // and call Done.
    RunWorkers(OwnExecutable(), args, jobs, Jobs(options), scratch,
               [&error] { return !error.empty(); });
    progress.Finish();
    // The attempts were added as they finished, so until here their order depends on timing.
    SortAttempts(file);
    return error.empty();
}

// The levels' start pictures of the run, with the report's note when there are none.
struct Pictures {
    std::map<int, LevelPicture> ByLevel;
    std::string Note;
};

Pictures TakePictures(const Options& options, std::map<int, int> startCoins,
                      const std::filesystem::path& scratch, int parallel) {
    Pictures pictures;
    if (!DisplayAvailable()) {
        pictures.Note =
            "No display was available when this report was written: the levels' start "
            "pictures are missing (run it under xvfb-run to have them).";
        // Each level still gets an entry, so the page can say why its picture is missing.
        for (const auto& [level, coins] : startCoins)
            pictures.ByLevel[level].Note = "no display";
        return pictures;
    }
    std::vector<ChildRun> runs = PictureRuns(startCoins, SharedArgs(options), pictures.ByLevel);
    // A subfolder of its own, because RunChildren and RunWorkers both name their folders slot0,
    // slot1 and so on, and may run at the same time.
    RunChildren(OwnExecutable(), runs, parallel, scratch / "pictures");
    return pictures;
}

// The start coins of the run's levels, by level.
std::map<int, int> StartCoinsOfRun(const AttemptFile& file) {
    std::map<int, int> startCoins;
    // Both ends of the range count: First 3 and Last 5 give three entries.
    for (const LevelFacts& f : file.Meta.Levels)
        if (f.Level >= file.First && f.Level <= file.Last)
            startCoins[f.Level] = f.StartCoins;
    return startCoins;
}

bool WriteText(const std::filesystem::path& path, const std::string& text, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a disk that fills up at the last moment is seen by the test
    // below.
    out.close();
    if (!out)
        error = path.string() + ": cannot be written";
    return static_cast<bool>(out);
}

// The attempt file of the run, before play: merged from --from-json (then complete), or the
// facts and range of the run to play. An exit code when it cannot be made.
std::optional<int> PrepareAttempts(const Options& options, AttemptFile& file) {
    std::string error;
    const BalanceOptions& b = options.Balance;
    if (!b.FromJson.empty()) {
        std::vector<AttemptFile> shards(b.FromJson.size());
        for (std::size_t i = 0; i < shards.size(); ++i)
            if (!ReadAttemptFile(b.FromJson[i], shards[i], error))
                return Refuse(kBadData, error);
        if (!MergeShards(shards, file, error))
            return Refuse(kBadData, "--from-json: " + error);
        return std::nullopt;
    }
    file.Meta = ReadGameMeta();
    const int levels = static_cast<int>(file.Meta.Levels.size());
    if (levels == 0)
        return Refuse(kBadData, "the meta file has no level rows");
    file.Bot = options.Bot == BotKind::Player ? "player" : "perfect";
    file.First = b.First.value_or(0);
    // Levels count from 0: with 40 rows the default range is 0-39, and a Last of 40 is refused
    // below.
    file.Last = b.Last.value_or(levels - 1);
    if (file.Last >= levels)
        return Refuse(kUsageExitCode,
                      "--levels " + std::to_string(file.First) + "-" + std::to_string(file.Last) +
                          ": the meta file has levels 0-" + std::to_string(levels - 1));
    file.Runs = b.Runs;
    file.ShardIndex = b.ShardIndex;
    file.ShardCount = b.ShardCount;
    return std::nullopt;
}

}  // namespace

int RunBalanceReport(const Options& options) {
    const std::filesystem::path html = *options.BalanceReport;
    const std::filesystem::path json = AttemptFileFor(html);
    // Must be declared before the pictures' future. On an early return the future is destroyed
    // first, and its destructor waits for the std::async thread, so the folder is not removed
    // under children still taking pictures.
    ScratchFolder scratch;
    if (scratch.Path().empty())
        return Refuse(kBadData, "no scratch folder for the workers could be made in /tmp");
    AttemptFile file;
    if (const std::optional<int> refused = PrepareAttempts(options, file))
        return *refused;
    const bool play = options.Balance.FromJson.empty();
    // A shard's report is made when the shards are merged. The pictures are taken while the
    // attempts play, on a quarter of the workers' share of the machine.
    std::future<Pictures> pictures;
    // StartCoinsOfRun is evaluated here and its map copied for the thread, which therefore does
    // not touch file while PlayAttempts changes it. With 16 jobs the pictures get 4 children
    // beside the play; with 3 jobs the division gives 0 and the maximum makes it 1.
    if (file.ShardCount == 1)
        pictures =
            std::async(std::launch::async, TakePictures, std::cref(options), StartCoinsOfRun(file),
                       scratch.Path(), play ? std::max(1, Jobs(options) / 4) : Jobs(options));
    std::string error;
    if (play) {
        const std::vector<PlannedAttempt> plan =
            PlanAttempts(file.First, file.Last, file.Runs, file.ShardIndex, file.ShardCount);
        if (!PlayAttempts(options, plan, file, scratch.Path(), error))
            return Refuse(kBadData, error);
    }
    // Written before the pictures are waited for, so the attempts are on disk even if the page
    // fails.
    if (!WriteAttemptFile(json, file, error))
        return Refuse(kBadData, error);
    // A shard started no picture thread, and get() needs a future that has one, so it must leave
    // before that call.
    if (file.ShardCount > 1)
        return 0;
    const Pictures taken = pictures.get();
    if (!WriteText(html, ReportHtml(file, SummarizeLevels(file), taken.ByLevel, taken.Note), error))
        return Refuse(kBadData, error);
    return 0;
}

}  // namespace Gulpa::App

#pragma once
// A balance worker: one process that plays many attempts in a row. It reads one task a line on
// standard input ("LEVEL:COINS SEED") and writes one line a task on standard output: the attempt's
// JSON object, or {"error": "..."} when the attempt failed or the line is no task. Each attempt
// runs in a copy of the worker made before anything of the game started (fork right after the
// command line was read), so that it starts exactly as a fresh `gulpa --balance-start
// LEVEL:COINS --seed SEED` would and does not depend on what the worker played before.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "App/CommandLine.h"

namespace Gulpa::App {

struct WorkerTask {
    StartProfile Start;
    std::uint32_t Seed = 0;
};

// The task of one input line; nullopt (with what was expected) when it is none.
std::optional<WorkerTask> ParseWorkerTask(const std::string& line, std::string& error);
std::string WorkerTaskLine(const WorkerTask& task);

// Reads tasks until the end of standard input; each is played by playOne (given the worker's
// options with the task's start profile and seed) in a child process whose exit status is
// playOne's. Returns 0 at the end of the input.
int RunBalanceWorker(const Options& options, const std::function<int(const Options&)>& playOne);

}  // namespace Gulpa::App

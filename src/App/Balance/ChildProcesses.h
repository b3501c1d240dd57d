#pragma once
// Runs copies of a program as child processes, a few at a time, and hands each one's standard
// output and exit status to its callback in the calling thread. Each slot has its own scratch
// folder (a child's data folder) and its standard error goes to a file there, so that a failed
// child can be told about.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Gulpa::App {

// How a child ended.
struct ChildEnd {
    int Status = -1;  // the exit status; -1: killed by a signal or not started
    std::string Output;
    std::string LastError;       // the last line of its standard error
    std::filesystem::path Slot;  // its scratch folder, still untouched by the next child
};

struct ChildRun {
    std::vector<std::string> Args;  // after the program's path; "{slot}" is the slot's folder
    std::function<void(const ChildEnd&)> Done;
};

// Runs every child of runs, at most `parallel` at once, each from program with its args; slots
// are folders below scratch. Returns once all have ended; stop (checked after each child) ends
// the launching of more.
void RunChildren(const std::filesystem::path& program, std::vector<ChildRun>& runs, int parallel,
                 const std::filesystem::path& scratch, const std::function<bool()>& stop = {});

// A task for long-lived workers: one line written to a worker's standard input, answered with
// one line on its standard output.
struct WorkerJob {
    std::string Line;
    // The answer (Status 0, Output the line without its end, LastError the last line of the
    // worker's standard error so far), or how the worker ended before it answered.
    std::function<void(const ChildEnd&)> Done;
};

// Starts at most `parallel` workers of program with args (one slot folder each below scratch, as
// for RunChildren) and gives each one job at a time, the next when it has answered, until every
// job is answered or stop (checked after each answer) asks to end; then closes their input and
// waits for them. A worker that ends early is replaced while jobs are left.
void RunWorkers(const std::filesystem::path& program, const std::vector<std::string>& args,
                std::vector<WorkerJob>& jobs, int parallel, const std::filesystem::path& scratch,
                const std::function<bool()>& stop = {});

// This program's own executable.
std::filesystem::path OwnExecutable();

}  // namespace Gulpa::App

/*
 * Runs copies of a program and collects what they print, in a poll loop on the calling thread.
 * RunChildren starts one process per run, while RunWorkers keeps processes alive and feeds them
 * one job line after another. Both spawn through Start, collect the exit status through Reap, and
 * give each process a numbered slot folder under scratch that holds its standard error. Results go
 * to the Done callback of the run or job, after which stop is asked whether to hand out more.
 */
#include "App/Balance/ChildProcesses.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <optional>
#include <sstream>

// Passed to posix_spawn, so that children get this program's environment; POSIX leaves its
// declaration to the program.
extern char** environ;

namespace Gulpa::App {

namespace {

// A started process. Out is the read end of its output pipe, closed by the loop that polls it, and
// Output holds what was read and not yet handed on. Run is used by RunChildren; RunWorkers keeps
// the job in Worker instead.
struct Running {
    pid_t Pid = -1;
    int Out = -1;
    std::size_t Run = 0;
    int Slot = 0;
    std::string Output;
};

// With the folder /tmp/x/slot2, "{slot}/data" becomes "/tmp/x/slot2/data".
std::string ReplaceSlot(std::string arg, const std::string& folder) {
    const std::string key = "{slot}";
    for (std::size_t at = arg.find(key); at != std::string::npos; at = arg.find(key))
        arg.replace(at, key.size(), folder);
    return arg;
}

// Empty when the file is missing or has only empty lines.
std::string LastLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty())
            last = line;
    return last;
}

// Starts the child with its standard output on a pipe, and its standard input on another when
// input is given (its write end is put there); Pid -1 when it could not be started.
Running Start(const std::filesystem::path& program, const std::vector<std::string>& args,
              const std::filesystem::path& slot, int* input = nullptr) {
    Running r;
    // The folder must exist before the spawn, which creates stderr.txt in it but no folders.
    std::filesystem::create_directories(slot);
    std::vector<std::string> all{program.string()};
    for (const std::string& a : args)
        all.push_back(ReplaceSlot(a, slot.string()));
    std::vector<char*> argv;
    // argv points into the strings of all, so all must be complete by now and stay alive until the
    // spawn.
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    // O_CLOEXEC keeps these ends out of other children. One that inherited a write end would hold
    // the pipe open, and the end of this child's output would not be seen. The copies made by dup2
    // do not carry the flag.
    if (pipe2(out, O_CLOEXEC) != 0)
        return r;
    int in[2] = {-1, -1};
    if (input && pipe2(in, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return r;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    const std::string err = (slot / "stderr.txt").string();
    // Truncated at each start, so LastLine does not find a message of the slot's previous process.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (input)
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this program held the write end, reading the output would not reach its end after the
    // child is gone.
    close(out[1]);
    // The read end belongs to the child alone, so that writing to a worker that has ended fails
    // instead of filling the pipe.
    if (input)
        close(in[0]);
    if (failed != 0) {
        close(out[0]);
        if (input)
            close(in[1]);
        return r;
    }
    r.Pid = pid;
    r.Out = out[0];
    if (input)
        *input = in[1];
    return r;
}

// Gives the exit code, or -1 when the child was killed by a signal or could not be waited for.
// Blocks until the child has ended.
int Reap(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

void RunChildren(const std::filesystem::path& program, std::vector<ChildRun>& runs, int parallel,
                 const std::filesystem::path& scratch, const std::function<bool()>& stop) {
    parallel = std::max(1, parallel);
    std::vector<Running> running;
    std::vector<int> freeSlots;
    // Filled from the top, so that slot 0 is at the back and is taken first.
    for (int s = parallel - 1; s >= 0; --s)
        freeSlots.push_back(s);
    std::size_t next = 0;
    bool stopped = false;
    const auto slotFolder = [&](int slot) { return scratch / ("slot" + std::to_string(slot)); };
    while (true) {
        while (!stopped && next < runs.size() && !freeSlots.empty()) {
            const int slot = freeSlots.back();
            freeSlots.pop_back();
            Running r = Start(program, runs[next].Args, slotFolder(slot));
            // The run counts as taken even if the start failed: its Done gets the failure and the
            // loop goes on to the next.
            r.Run = next++;
            r.Slot = slot;
            if (r.Pid < 0) {
                freeSlots.push_back(slot);
                runs[r.Run].Done({-1, "", "the program could not be started: " + program.string(),
                                  slotFolder(slot)});
                stopped = stopped || (stop && stop());
                continue;
            }
            running.push_back(std::move(r));
        }
        if (running.empty())
            return;
        std::vector<pollfd> fds;
        for (const Running& r : running)
            fds.push_back({r.Out, POLLIN, 0});
        // Waits without a time limit. An interrupted poll leaves no events set, so the loop below
        // passes over every entry and the poll is made again.
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
            return;
        // Goes backwards because erasing an entry shifts only those after it, which are already
        // handled; fds[i] and running[i] stay a pair.
        for (std::size_t i = fds.size(); i-- > 0;) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            Running& r = running[i];
            char buffer[4096];
            const ssize_t n = read(r.Out, buffer, sizeof buffer);
            if (n > 0) {
                r.Output.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            // Nothing more to read means that the output is closed, so the child can be reaped
            // without leaving output behind.
            close(r.Out);
            ChildEnd end;
            end.Status = Reap(r.Pid);
            end.Slot = slotFolder(r.Slot);
            end.LastError = LastLine(end.Slot / "stderr.txt");
            end.Output = std::move(r.Output);
            freeSlots.push_back(r.Slot);
            // r refers into running and is no longer valid after the erase.
            const std::size_t index = r.Run;
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
            // The slot is free but is given out again only at the top of the outer loop, so Done
            // can still read the files in its folder.
            runs[index].Done(end);
            stopped = stopped || (stop && stop());
        }
    }
}

namespace {

// A worker of RunWorkers: its input, and the job it is answering.
struct Worker {
    Running Process;
    // The write end of the worker's input; -1 once it is closed.
    int In = -1;
    // Set while an answer is due, which tells a worker that failed on a job from one that ended
    // after its last.
    std::optional<std::size_t> Job;
};

// A pipe may take only part of the text, so the loop goes on from where the last write stopped.
// False when the reader is gone.
bool WriteAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A worker whose input is closed ends once it has answered: SIGPIPE must not end this program
// when one ends sooner.
class IgnoredBrokenPipes {
public:
    IgnoredBrokenPipes() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        // The setting belongs to the whole process, so the former one is kept and put back by the
        // destructor.
        sigaction(SIGPIPE, &ignore, &_old);
    }
    ~IgnoredBrokenPipes() { sigaction(SIGPIPE, &_old, nullptr); }
    IgnoredBrokenPipes(const IgnoredBrokenPipes&) = delete;
    IgnoredBrokenPipes& operator=(const IgnoredBrokenPipes&) = delete;

private:
    struct sigaction _old {};
};

}  // namespace

void RunWorkers(const std::filesystem::path& program, const std::vector<std::string>& args,
                std::vector<WorkerJob>& jobs, int parallel, const std::filesystem::path& scratch,
                const std::function<bool()>& stop) {
    const IgnoredBrokenPipes ignored;
    const auto slotFolder = [&](int slot) { return scratch / ("slot" + std::to_string(slot)); };
    std::size_t next = 0;
    bool stopped = false;
    const auto jobsLeft = [&] { return !stopped && next < jobs.size(); };
    // Gives the worker its next job, or closes its input when there is none.
    const auto feed = [&](Worker& w) {
        w.Job.reset();
        if (jobsLeft() && w.In >= 0) {
            w.Job = next++;
            // If the write fails, the job stays set while the input is closed below; it is
            // reported as failed once the worker's output ends.
            if (WriteAll(w.In, jobs[*w.Job].Line + "\n"))
                return;
        }
        // The end of its input tells the worker to finish; the loop then sees its output close and
        // removes it.
        if (w.In >= 0)
            close(w.In);
        w.In = -1;
    };
    std::vector<Worker> workers;
    const auto startWorker = [&](int slot) {
        Worker w;
        w.Process = Start(program, args, slotFolder(slot), &w.In);
        w.Process.Slot = slot;
        if (w.Process.Pid < 0) {
            // Uses up one job to report the failure, so a caller must check jobsLeft first.
            const std::size_t job = next++;
            jobs[job].Done({-1, "", "the program could not be started: " + program.string(),
                            slotFolder(slot)});
            stopped = stopped || (stop && stop());
            return;
        }
        feed(w);
        workers.push_back(std::move(w));
    };
    // Each worker started takes a job at once, so 3 jobs with 8 allowed in parallel start 3
    // workers.
    for (int slot = 0; slot < std::max(1, parallel) && jobsLeft(); ++slot)
        startWorker(slot);
    while (!workers.empty()) {
        std::vector<pollfd> fds;
        for (const Worker& w : workers)
            fds.push_back({w.Process.Out, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
            return;
        // Backwards, as in RunChildren; a replacement worker is added at the back, beyond the
        // entries still to be visited.
        for (std::size_t i = fds.size(); i-- > 0;) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            Worker& w = workers[i];
            char buffer[4096];
            const ssize_t n = read(w.Process.Out, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n > 0) {
                std::string& pending = w.Process.Output;
                pending.append(buffer, static_cast<std::size_t>(n));
                // One read can bring several lines or part of one; an unfinished line waits in
                // pending for the next read.
                for (std::size_t end = pending.find('\n'); end != std::string::npos;
                     end = pending.find('\n')) {
                    const std::string line = pending.substr(0, end);
                    pending.erase(0, end + 1);
                    if (!w.Job)
                        continue;  // a worker says nothing unasked; such a line is dropped
                    const std::filesystem::path slot = slotFolder(w.Process.Slot);
                    // Status 0 says only that the worker answered; the caller must look into the
                    // line for an error. The last error line may stem from an earlier job, since a
                    // worker keeps one stderr.txt for its whole life.
                    jobs[*w.Job].Done({0, line, LastLine(slot / "stderr.txt"), slot});
                    stopped = stopped || (stop && stop());
                    // Fed after stop was asked, so that a failed job can end the handing out at
                    // once.
                    feed(w);
                }
                continue;
            }
            close(w.Process.Out);
            if (w.In >= 0)
                close(w.In);
            ChildEnd end;
            end.Status = Reap(w.Process.Pid);
            end.Slot = slotFolder(w.Process.Slot);
            end.LastError = LastLine(end.Slot / "stderr.txt");
            if (end.LastError.empty())
                end.LastError = "the worker ended without answering";
            const std::optional<std::size_t> job = w.Job;
            const int slot = w.Process.Slot;
            workers.erase(workers.begin() + static_cast<std::ptrdiff_t>(i));
            // Ending without a job is the normal end. Ending on one fails that job, and a new
            // worker takes over the slot while jobs are left.
            if (job) {
                jobs[*job].Done(end);
                stopped = stopped || (stop && stop());
                if (jobsLeft())
                    startWorker(slot);
            }
        }
    }
}

std::filesystem::path OwnExecutable() {
    std::error_code ec;
    // On Linux this link leads to the running program, so the children run the same binary however
    // it was called.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path("gulpa") : self;
}

}  // namespace Gulpa::App

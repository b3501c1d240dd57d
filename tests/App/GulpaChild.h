#pragma once
// The built gulpa program in a child process: its standard output read as JSON lines, its
// standard error kept in a file. A run can be read line by line and killed at any moment
// (GulpaChild), or run to its end with a deadline after which it is killed (RunGulpa).
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace AppTest {

// The user a child runs as, when not the test's own (file modes do not bind root).
struct ChildUser {
    uid_t Uid;
    gid_t Gid;
};

// The exit status of a child that could not become its ChildUser.
constexpr int kCannotSwitchUser = 126;

class GulpaChild {
public:
    using Clock = std::chrono::steady_clock;

    // Starts GULPA_BINARY with args; standard error goes to errFile. With fileSizeLimit, the child
    // may not write files beyond that many bytes (a full disk: writes fail with EFBIG, SIGXFSZ
    // ignored); LiftFileSizeLimit removes the limit while it runs. With user, the child drops to
    // that user and group (no supplementary groups) after opening errFile, or exits with
    // kCannotSwitchUser.
    GulpaChild(const std::vector<std::string>& args, std::filesystem::path errFile,
               rlim_t fileSizeLimit = RLIM_INFINITY, std::optional<ChildUser> user = std::nullopt)
        : _errFile(std::move(errFile)) {
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = std::min(fileSizeLimit, limit.rlim_max);
        std::vector<std::string> all{GULPA_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string errPath = _errFile.string();
        int out[2];
        if (pipe(out) != 0)
            return;
        _pid = fork();
        if (_pid == 0) {  // only async-signal-safe calls until exec
            if (fileSizeLimit != RLIM_INFINITY) {
                signal(SIGXFSZ, SIG_IGN);
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            dup2(out[1], STDOUT_FILENO);
            const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err >= 0)
                dup2(err, STDERR_FILENO);
            close(out[0]);
            close(out[1]);
            if (user &&
                (setgroups(0, nullptr) != 0 || setgid(user->Gid) != 0 || setuid(user->Uid) != 0))
                _exit(kCannotSwitchUser);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        if (_pid < 0) {
            close(out[0]);
            return;
        }
        _out = out[0];
    }
    ~GulpaChild() {
        Kill();
        if (_out >= 0)
            close(_out);
    }
    GulpaChild(const GulpaChild&) = delete;
    GulpaChild& operator=(const GulpaChild&) = delete;

    bool Started() const { return _pid > 0 && _out >= 0; }
    bool LiftFileSizeLimit() {
        rlimit limit{};
        if (prlimit(_pid, RLIMIT_FSIZE, nullptr, &limit) != 0)
            return false;
        limit.rlim_cur = limit.rlim_max;
        return prlimit(_pid, RLIMIT_FSIZE, &limit, nullptr) == 0;
    }
    pid_t Pid() const { return _pid; }
    bool OutputEnded() const { return _eof; }

    // Reads output until `lines` complete lines have arrived, the output ends or the deadline.
    void ReadUntil(std::size_t lines, Clock::time_point deadline) {
        while (Lines.size() < lines && !_eof && _out >= 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return;
            pollfd p{_out, POLLIN, 0};
            const int ready = poll(&p, 1, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                return;
            ReadOnce();
        }
    }
    // SIGKILL, reaped; the lines written before the kill are kept (read to the end of the pipe).
    int Kill() {
        if (_pid <= 0)
            return _status;
        kill(_pid, SIGKILL);
        return Wait();
    }
    // Waits for the end of the output and of the process; the exit status as waitpid reports it.
    int Wait() {
        while (!_eof && _out >= 0)
            ReadOnce();
        if (_pid > 0)
            waitpid(_pid, &_status, 0);
        _pid = -1;
        return _status;
    }
    std::string Stderr() const {
        std::ifstream in(_errFile);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::vector<nlohmann::json> Lines;

private:
    void ReadOnce() {
        char buffer[4096];
        const ssize_t n = read(_out, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            return;
        if (n <= 0) {
            _eof = true;
            return;
        }
        _pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = _pending.find('\n')) != std::string::npos;) {
            Lines.push_back(nlohmann::json::parse(_pending.substr(0, end), nullptr, false));
            _pending.erase(0, end + 1);
        }
    }

    pid_t _pid = -1;
    int _out = -1;
    int _status = 0;
    bool _eof = false;
    std::string _pending;
    std::filesystem::path _errFile;
};

struct ChildRun {
    bool Started = false;
    bool TimedOut = false;  // killed at the deadline
    int Status = 0;         // as waitpid reports it
    std::vector<nlohmann::json> Lines;
    std::string Stderr;
    double WallSeconds = 0.0;

    bool ExitedCleanly() const {
        return !TimedOut && WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
    }
};

// Runs GULPA_BINARY with args until it exits or the deadline passes; standard error goes to
// errFile.
inline ChildRun RunGulpa(const std::vector<std::string>& args, const std::filesystem::path& errFile,
                         std::chrono::seconds deadline) {
    const auto start = GulpaChild::Clock::now();
    GulpaChild child(args, errFile);
    ChildRun run;
    run.Started = child.Started();
    if (!run.Started)
        return run;
    child.ReadUntil(static_cast<std::size_t>(-1), start + deadline);
    run.TimedOut = !child.OutputEnded();
    run.Status = run.TimedOut ? child.Kill() : child.Wait();
    run.Lines = std::move(child.Lines);
    run.WallSeconds = std::chrono::duration<double>(GulpaChild::Clock::now() - start).count();
    run.Stderr = child.Stderr();
    return run;
}

}  // namespace AppTest

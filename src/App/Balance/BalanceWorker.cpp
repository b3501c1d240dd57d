#include "App/Balance/BalanceWorker.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>

#include <nlohmann/json.hpp>

#include "Engine/Log/Debug.h"
#include "Game/Configurations/Configs.h"
#include "Game/Data/GameContent.h"

namespace Gulpa::App {

namespace {

// A whole number of at least 0 that fills text (digits only); nullopt otherwise.
template <class T>
std::optional<T> WholeNumber(std::string_view text) {
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    T value{};
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (problem != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string ErrorLine(const std::string& why) {
    return nlohmann::json{{"error", why}}.dump();
}

void WriteLine(const std::string& line) {
    std::cout << line << '\n' << std::flush;
}

// Standard input, line by line, read without a stdio buffer: a child made between two lines
// shares the input's file offset, and must find nothing of it buffered on its side.
class InputLines {
public:
    bool Next(std::string& line) {
        while (true) {
            if (const std::size_t end = _pending.find('\n'); end != std::string::npos) {
                line = _pending.substr(0, end);
                _pending.erase(0, end + 1);
                return true;
            }
            char buffer[4096];
            const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                line = std::move(_pending);
                _pending.clear();
                return !line.empty();
            }
            _pending.append(buffer, static_cast<std::size_t>(n));
        }
    }

private:
    std::string _pending;
};

std::string ReadAll(int fd) {
    std::string all;
    char buffer[4096];
    while (true) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return all;
        all.append(buffer, static_cast<std::size_t>(n));
    }
}

int Reap(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return status;
}

// Plays one attempt in a child process and returns its line: the first line it printed when it
// ended well, an error line otherwise.
std::string PlayInChild(const Options& one, const std::function<int(const Options&)>& playOne) {
    std::cout.flush();
    std::cerr.flush();
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return ErrorLine(std::string("no pipe for the attempt: ") + std::strerror(errno));
    const pid_t pid = fork();
    if (pid < 0) {
        close(out[0]);
        close(out[1]);
        return ErrorLine(std::string("the attempt could not be started: ") + std::strerror(errno));
    }
    if (pid == 0) {
        // As a child of the balance report: standard output to the worker, no input.
        dup2(out[1], STDOUT_FILENO);
        const int none = open("/dev/null", O_RDONLY);
        if (none >= 0)
            dup2(none, STDIN_FILENO);
        std::exit(playOne(one));
    }
    close(out[1]);
    const std::string output = ReadAll(out[0]);
    close(out[0]);
    const int status = Reap(pid);
    if (status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        const std::string first = output.substr(0, output.find('\n'));
        return first.empty() ? ErrorLine("the attempt printed nothing") : first;
    }
    if (status >= 0 && WIFSIGNALED(status))
        return ErrorLine("killed by signal " + std::to_string(WTERMSIG(status)));
    return ErrorLine("exit " + std::to_string(status >= 0 ? WEXITSTATUS(status) : -1));
}

// Reads the built-in assets into their once-per-run caches, so that every attempt finds them read
// (the same content that it would read itself) and only the registry of the configurations is
// left for each attempt to fill, as a fresh run does.
void ReadAssetsOnce(const Options& options) {
    namespace Configs = ZarnKit::Configurations;
    Engine::Debug::SetMinimumLevel(options.LogLevel);
    Configs::Configs::LoadConfigs();
    GameContent::LoadAll(Configs::Configs::GulpaGameConfigs->LevelData);
    Configs::Configs::AppConfigs.reset();
    Configs::Configs::GulpaGameConfigs.reset();
    Configs::Configs::RemoteAppConfigs.reset();
    Configs::Configs::ViewConfigs.reset();
}

}  // namespace

std::optional<WorkerTask> ParseWorkerTask(const std::string& line, std::string& error) {
    const std::size_t colon = line.find(':');
    const std::size_t space = line.find(' ');
    std::optional<int> level, coins;
    std::optional<std::uint32_t> seed;
    if (colon != std::string::npos && space != std::string::npos && colon < space) {
        const std::string_view text(line);
        level = WholeNumber<int>(text.substr(0, colon));
        coins = WholeNumber<int>(text.substr(colon + 1, space - colon - 1));
        seed = WholeNumber<std::uint32_t>(text.substr(space + 1));
    }
    if (!level || !coins || !seed) {
        error = "a task must be LEVEL:COINS SEED, three whole numbers of at least 0, not \"" +
                line + "\"";
        return std::nullopt;
    }
    return WorkerTask{{*level, *coins}, *seed};
}

std::string WorkerTaskLine(const WorkerTask& task) {
    return std::to_string(task.Start.Level) + ":" + std::to_string(task.Start.Coins) + " " +
           std::to_string(task.Seed);
}

int RunBalanceWorker(const Options& options, const std::function<int(const Options&)>& playOne) {
    ReadAssetsOnce(options);
    InputLines input;
    std::string line;
    while (input.Next(line)) {
        std::string error;
        const std::optional<WorkerTask> task = ParseWorkerTask(line, error);
        if (!task) {
            WriteLine(ErrorLine(error));
            continue;
        }
        Options one = options;
        one.BalanceWorker = false;
        one.Start = task->Start;
        one.Seed = task->Seed;
        WriteLine(PlayInChild(one, playOne));
    }
    return 0;
}

}  // namespace Gulpa::App

/*
 * Starts xdg-open for a store link and leaves a detached thread to collect the child, so the game
 * does not wait for the desktop. OpenWithDesktop puts each link through IsStoreLink before
 * starting anything.
 */
#include "App/Desktop/DesktopOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <thread>

#include "Engine/Log/Debug.h"
#include "Platform/Store/StorePage.h"

extern char** environ;

namespace Gulpa::App {

bool IsStoreLink(const std::string& link) {
    const std::string_view prefix = Platform::StorePage::kLinkPrefix;
    // The bare prefix is refused too: at least one character must follow it.
    if (link.size() <= prefix.size() || link.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < link.size(); ++i) {
        // The cast is needed because isalnum is undefined for negative char values.
        const auto c = static_cast<unsigned char>(link[i]);
        if (!std::isalnum(c) && c != '.' && c != '_')
            return false;
    }
    return true;
}

bool OpenWithDesktop(const std::string& link) {
    if (!IsStoreLink(link)) {
        Engine::Debug::LogWarning("Refusing to open a link that is not a store page: " + link);
        return false;
    }
    std::string program = "xdg-open";
    std::string argument = link;
    // The argument vector takes writable char pointers, hence the local string copies.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int result = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (result != 0) {
        Engine::Debug::LogWarning(std::string("The store page cannot be opened (xdg-open: ") +
                                  std::strerror(result) + ")");
        return false;
    }
    // Without waitpid the finished child would remain a zombie until the game exits.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace Gulpa::App

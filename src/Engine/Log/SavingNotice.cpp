/*
 * Keeps one process-wide table of the writers that are failing now, each with its cause, and turns
 * changes of that table into log lines. Failed enters a writer and logs only when no entry has
 * that cause yet. Saved and Forget take the writer out, and only Saved announces a recovery, once
 * the table is empty. The functions on top sort errno values into the causes by which failures are
 * grouped.
 */
#include "Engine/Log/SavingNotice.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

namespace Engine {

namespace {

struct NoticeState {
    std::mutex mutex;
    // The writers failing now, with the cause of their failure.
    std::map<const void*, SavingCause> failing;
    // The folder of the last failure told, for the line that says saving works again.
    std::string folder;
    bool told = false;
};

NoticeState& State() {
    static NoticeState state;
    return state;
}

bool AnyFailsFor(const NoticeState& s, SavingCause cause) {
    for (const auto& [writer, c] : s.failing)
        if (c == cause)
            return true;
    return false;
}

}  // namespace

SavingCause SavingCauseOf(int error) {
    switch (error) {
        case ENOSPC:
        case EFBIG:
        case EDQUOT:
            return SavingCause::NoSpace;
        case EACCES:
        case EPERM:
        case EROFS:
            return SavingCause::NotWritable;
        case ENOENT:
            return SavingCause::FolderGone;
        default:
            return SavingCause::Other;
    }
}

std::string SavingReasonOf(int error) {
    const std::string text = std::strerror(error);
    return SavingCauseOf(error) == SavingCause::NoSpace ? "no space: " + text : text;
}

void SavingNotice::Failed(const void* writer, SavingCause cause, std::string_view folder,
                          std::string_view reason, LogLevel level) {
    NoticeState& s = State();
    // Logged under the lock, so that "works again" can never come before its failure.
    std::lock_guard lock(s.mutex);
    // A writer that fails again for the same cause ends here; one whose cause has changed goes on
    // and replaces its entry.
    const auto it = s.failing.find(writer);
    if (it != s.failing.end() && it->second == cause)
        return;
    // Looked up before this writer is entered, since its own new entry would otherwise count as
    // already told.
    const bool causeTold = AnyFailsFor(s, cause);
    s.failing[writer] = cause;
    if (causeTold)
        return;
    s.folder = folder;
    s.told = true;
    Debug::Write(
        level, "The game could not save progress and event logs to " + std::string(folder) + " (" +
                   std::string(reason) +
                   "); they are kept in memory and saved once the folder can be written again");
}

void SavingNotice::Saved(const void* writer) {
    NoticeState& s = State();
    std::lock_guard lock(s.mutex);
    // erase gives 0 for a writer that was not failing, so ordinary successful saves log nothing.
    if (s.failing.erase(writer) == 0 || !s.failing.empty() || !s.told)
        return;
    s.told = false;
    Debug::LogWarning("Saving to " + s.folder +
                      " works again; the progress and event logs kept in memory are stored");
}

void SavingNotice::Forget(const void* writer) {
    NoticeState& s = State();
    std::lock_guard lock(s.mutex);
    s.failing.erase(writer);
    // Nothing was written here, so the episode ends without a recovery line.
    if (s.failing.empty())
        s.told = false;
}

}  // namespace Engine

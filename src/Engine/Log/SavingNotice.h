#pragma once
// What the player is told when the data folder cannot be written: every writer of the folder (the
// preference store, the event logs) reports here instead of logging on its own, so a full disk, a
// read-only or vanished folder costs one line however many files it refuses:
//   "The game could not save progress and event logs to <folder> (<reason>); they are kept in
//    memory and saved once the folder can be written again"
// once per cause (no space, not writable, folder gone, other), and
//   "Saving to <folder> works again; the progress and event logs kept in memory are stored"
// once every writer that failed has written again. Any thread may report.
#include <string>
#include <string_view>

#include "Engine/Log/Debug.h"

namespace Engine {

enum class SavingCause { NoSpace, NotWritable, FolderGone, Other };

// The cause of a failed system call's errno.
SavingCause SavingCauseOf(int error);
// The reason shown for errno: its text, after "no space: " for a full disk or file-size limit.
std::string SavingReasonOf(int error);

class SavingNotice {
public:
    // writer: any address that stays the writer's for its life. level: how grave the loss is
    // (Error for progress, Warning for event logs); the first writer of a cause chooses it.
    static void Failed(const void* writer, SavingCause cause, std::string_view folder,
                       std::string_view reason, LogLevel level);
    static void Saved(const void* writer);
    // A writer that goes away (closed, destroyed) no longer holds back "works again".
    static void Forget(const void* writer);
};

}  // namespace Engine

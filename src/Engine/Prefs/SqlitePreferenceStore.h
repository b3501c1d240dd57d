#pragma once
// The persistent preference store on SQLite. Keys and values are BLOBs of 16-bit units in
// little-endian order, so every unit survives exactly. The database runs in WAL mode and every
// write is its own committed transaction: a process killed right after a write keeps it. The
// file is held exclusively while open, so one running game owns it.
//
// Every value is also kept in an in-memory mirror of the table, loaded at open: reads never touch
// the file, and a write that cannot reach the file (disk full, the folder gone or replaced) is
// kept there. Such a failure is told once, to the SavingNotice that speaks for every writer of the
// data folder (the reason goes to the log file); every later write first retries the changes still
// unsaved, in one transaction, so saving resumes by itself on the first write after the cause
// went away (and once more when the store closes). A database file that was removed or replaced
// under the store is opened afresh at its path and given the whole mirror, as soon as its folder
// exists again; the store never creates that folder itself while the game runs.
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "Engine/Log/Debug.h"
#include "Engine/Prefs/MemoryPreferenceStore.h"
#include "Engine/Prefs/Preferences.h"
#include "Engine/Time/Clock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

class SqlitePreferenceStore final : public PreferenceStore {
public:
    static constexpr std::string_view FileName = "preferences.db";
    static constexpr std::chrono::milliseconds DefaultBusyTimeout{2000};
    // How often a write looks whether the file is still the one at its path.
    static constexpr std::chrono::milliseconds MoveCheckInterval{100};

    // Opens or creates folder/preferences.db (creating the folder). A file that cannot be opened,
    // is not a database, fails the quick check or has another schema is moved aside as
    // "preferences.db.corrupt-YYYYMMDD-HHMMSS" (local time of now, with its -wal and -shm files)
    // and a fresh database is started. Returns nullptr when no usable database can be had (the
    // folder or file cannot be created, or the file is locked by another process). Each problem
    // is logged as one error line. The file is held exclusively while the store is open; another
    // holder is waited for up to busyTimeout.
    static std::unique_ptr<SqlitePreferenceStore> Open(
        const std::filesystem::path& folder, WallTime now = std::chrono::system_clock::now(),
        std::chrono::milliseconds busyTimeout = DefaultBusyTimeout);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    void SetString(std::u16string_view key, std::u16string_view value) override;
    std::optional<std::u16string> GetString(std::u16string_view key) const override;
    bool HasKey(std::u16string_view key) const override;
    void DeleteKey(std::u16string_view key) override;
    void DeleteAll() override;
    bool IsPersistent() const override { return true; }

    const std::filesystem::path& File() const { return _file; }
    // The open connection (nullptr while the file is out of reach), for diagnostics and fault
    // injection in tests.
    sqlite3* Connection() const { return _db; }
    // Tests look at every write (0).
    void SetMoveCheckInterval(std::chrono::milliseconds interval) { _moveCheckInterval = interval; }
    // True while some change is kept only in memory.
    bool HasUnsavedChanges() const;

    // The prepared statements, defined in the source.
    struct Statements;

private:
    SqlitePreferenceStore(std::filesystem::path file, sqlite3* db,
                          std::unique_ptr<Statements> statements, MemoryPreferenceStore mirror);

    // A change for the file: a value, or nullopt to delete the key.
    using Change = std::optional<std::u16string>;
    // A change between saving and failing to save (none when Kind is None), reported to the
    // SavingNotice once the lock is released.
    struct Notice {
        enum class Kind { None, Failed, Saved };
        Kind What = Kind::None;
        std::string Reason;
    };
    // Writes one change, or every change still unsaved together with it.
    Notice Save(std::u16string_view key, const Change& change);
    Notice SaveAll();
    bool HasUnsavedChangesLocked() const;
    // One bound statement stepped and reset; its result code.
    int Step(std::u16string_view key, const Change& change);
    // One committed statement, or the unsaved changes in one transaction; "" or the reason.
    std::string WriteOne(std::u16string_view key, const Change& change);
    std::string WriteUnsaved();
    // When the file at _file is no longer the one open, a fresh connection to whatever is there.
    std::string Reconnect();
    bool FileWasMoved() const;
    // The same, looked up at most every _moveCheckInterval.
    bool FileWasMovedLately();
    void Disconnect();
    // The notice for the outcome of a save: one when saving stops working, one when it works
    // again.
    Notice NoteSaved(const std::string& failure);
    void Report(const Notice& notice) const;

    std::filesystem::path _file;
    sqlite3* _db = nullptr;
    std::unique_ptr<Statements> _statements;
    MemoryPreferenceStore _mirror;
    std::map<std::u16string, Change, std::less<>> _unsaved;
    // The file must be emptied before the unsaved changes (DeleteAll), or given the whole mirror
    // (a fresh file after the old one was lost).
    bool _unsavedDeleteAll = false;
    bool _unsavedEverything = false;
    bool _saveFailing = false;
    std::chrono::steady_clock::time_point _lastMoveCheck{};
    std::chrono::steady_clock::duration _moveCheckInterval = MoveCheckInterval;
    // Calls are expected from the main thread; the lock only keeps a stray caller on another
    // thread from interleaving with the shared prepared statements.
    mutable std::mutex _mutex;
    std::string _keyBytes;
    std::string _valueBytes;
    std::string _lastFailure;
};

}  // namespace Engine

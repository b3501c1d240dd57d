#pragma once
// The persistent preference store on SQLite. Keys and values are BLOBs of 16-bit units in
// little-endian order, so every unit survives exactly. The database runs in WAL mode and every
// write is its own committed transaction: a process killed right after a write keeps it. The
// file is held exclusively while open, so one running game owns it.
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "Engine/Prefs/Preferences.h"
#include "Engine/Time/Clock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

class SqlitePreferenceStore final : public PreferenceStore {
public:
    static constexpr std::string_view FileName = "preferences.db";
    static constexpr std::chrono::milliseconds DefaultBusyTimeout{2000};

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
    // The open connection, for diagnostics and fault injection in tests.
    sqlite3* Connection() const { return _db; }

    // The prepared statements, defined in the source.
    struct Statements;

private:
    SqlitePreferenceStore(std::filesystem::path file, sqlite3* db,
                          std::unique_ptr<Statements> statements);

    // Steps a bound write statement. A failure yields one log line, then nothing until a write
    // succeeds again (logged by the caller once the lock is released).
    std::string RunWrite(sqlite3_stmt* statement, std::string_view what);
    // The same for the outcome of a read step.
    std::string NoteRead(int resultCode) const;

    std::filesystem::path _file;
    sqlite3* _db = nullptr;
    std::unique_ptr<Statements> _statements;
    // Calls are expected from the main thread; the lock only keeps a stray caller on another
    // thread from interleaving with the shared prepared statements.
    mutable std::mutex _mutex;
    mutable std::string _keyBytes;
    mutable std::string _valueBytes;
    mutable bool _readFailing = false;
    bool _writeFailing = false;
};

}  // namespace Engine

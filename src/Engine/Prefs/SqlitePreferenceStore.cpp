#include "Engine/Prefs/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

#include "Engine/Log/Debug.h"
#include "Engine/Log/SavingNotice.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

// "GULP": marks the file as ours, so that some other SQLite database put in its place is noticed.
constexpr int ApplicationId = 0x47554C50;
constexpr int SchemaVersion = 1;

// Stored verbatim by SQLite in sqlite_master, which is how the schema check compares it.
constexpr const char* CreateTableSql =
    "CREATE TABLE preferences ("
    "key BLOB NOT NULL PRIMARY KEY CHECK (typeof(key) = 'blob' AND length(key) % 2 = 0), "
    "value BLOB NOT NULL CHECK (typeof(value) = 'blob' AND length(value) % 2 = 0)"
    ") WITHOUT ROWID";

constexpr const char* MemoryFallback =
    "keeping preferences in memory for this run, nothing will be saved";

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

std::string Quoted(const fs::path& path) {
    return '"' + path.string() + '"';
}

bool IsBusy(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Little-endian 16-bit units, whatever the host's byte order.
void Encode(std::u16string_view text, std::string& bytes) {
    bytes.resize(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
}

std::u16string Decode(const void* data, int size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::u16string text(static_cast<std::size_t>(size / 2), u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return text;
}

int BindUnits(sqlite3_stmt* statement, int index, const std::string& bytes) {
    // An empty blob must not become NULL, which a null data pointer would bind.
    if (bytes.empty())
        return sqlite3_bind_zeroblob(statement, index, 0);
    return sqlite3_bind_blob(statement, index, bytes.data(), static_cast<int>(bytes.size()),
                             SQLITE_STATIC);
}

// Why a write failed, in words; a full disk or file-size limit reads "no space". SQLite does not
// keep the system error of a failed commit, so errno is read right after the failed call (a
// successful system call leaves it alone).
std::string WriteFailure(sqlite3* db, int code) {
    int error = db ? sqlite3_system_errno(db) : 0;
    if (error == 0 && (code & 0xFF) == SQLITE_IOERR)
        error = errno;
    std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    if (error == ENOSPC || error == EFBIG || error == EDQUOT || (code & 0xFF) == SQLITE_FULL)
        reason = "no space: " + reason;
    if (error != 0)
        reason += std::string(", ") + std::strerror(error);
    return reason;
}

// The cause of a failed save, from the reasons above and Reconnect's.
SavingCause CauseOf(const std::string& failure) {
    if (failure.starts_with("no space"))
        return SavingCause::NoSpace;
    if (failure.ends_with("is gone"))
        return SavingCause::FolderGone;
    if (failure.find("readonly") != std::string::npos ||
        failure.find(std::strerror(EACCES)) != std::string::npos ||
        failure.find(std::strerror(EROFS)) != std::string::npos)
        return SavingCause::NotWritable;
    return SavingCause::Other;
}

// The outcome of one step of opening: a result code and, on failure, a reason for the log.
struct Problem {
    int Code = SQLITE_OK;
    std::string Reason;
    explicit operator bool() const { return Code != SQLITE_OK; }
};

Problem Fail(sqlite3* db, int code, std::string_view context) {
    std::string reason(context);
    reason += ": ";
    reason += db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return {code == SQLITE_OK ? SQLITE_ERROR : code, std::move(reason)};
}

// Runs a statement that yields rows of one text column.
Problem QueryText(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StatementPtr statement(raw);
    if (rc != SQLITE_OK)
        return Fail(db, rc, sql);
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(raw, 0);
        rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    if (rc != SQLITE_DONE)
        return Fail(db, rc, sql);
    return {};
}

Problem QueryInt(sqlite3* db, const char* sql, long long& value) {
    std::vector<std::string> rows;
    if (Problem p = QueryText(db, sql, rows))
        return p;
    value = rows.empty() ? 0 : std::atoll(rows.front().c_str());
    return {};
}

Problem Execute(sqlite3* db, const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    std::string text = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        return {rc, std::string(sql) + ": " + text};
    return {};
}

// A file without any schema is empty (new, or zero bytes); anything else must be exactly ours.
Problem CheckSchema(sqlite3* db, bool& empty) {
    long long applicationId = 0, userVersion = 0;
    std::vector<std::string> objects;
    if (Problem p = QueryInt(db, "PRAGMA application_id", applicationId))
        return p;
    if (Problem p = QueryInt(db, "PRAGMA user_version", userVersion))
        return p;
    // Auto-indexes carry no SQL; every other object must be ours.
    if (Problem p = QueryText(db,
                              "SELECT type || ' ' || name || ': ' || ifnull(sql, '') FROM "
                              "sqlite_master WHERE sql IS NOT NULL ORDER BY name",
                              objects))
        return p;
    empty = objects.empty() && applicationId == 0 && userVersion == 0;
    if (empty)
        return {};
    if (applicationId != ApplicationId)
        return {SQLITE_ERROR, "not a preferences database (application id " +
                                  std::to_string(applicationId) + ")"};
    if (userVersion != SchemaVersion)
        return {SQLITE_ERROR, "unknown schema version " + std::to_string(userVersion)};
    const std::string expected = "table preferences: " + std::string(CreateTableSql);
    if (objects.size() != 1 || objects.front() != expected)
        return {SQLITE_ERROR, "unexpected schema"};
    return {};
}

// One transaction, so that a process killed half-way leaves an empty file, not half a schema.
Problem CreateSchema(sqlite3* db) {
    const std::string create = "BEGIN IMMEDIATE; " + std::string(CreateTableSql) +
                               "; PRAGMA application_id = " + std::to_string(ApplicationId) +
                               "; PRAGMA user_version = " + std::to_string(SchemaVersion) +
                               "; COMMIT;";
    if (Problem p = Execute(db, create.c_str())) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return p;
    }
    return {};
}

}  // namespace

struct SqlitePreferenceStore::Statements {
    StatementPtr Set, Delete, DeleteAll, All;
};

namespace {

struct Attempt {
    DbPtr Db;
    std::unique_ptr<SqlitePreferenceStore::Statements> Prepared;
    MemoryPreferenceStore Values;
    Problem Failure;
};

// Every stored row, which also reads every page of the table once.
Problem LoadAll(sqlite3* db, sqlite3_stmt* all, MemoryPreferenceStore& values) {
    int rc;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW)
        values.SetString(Decode(sqlite3_column_blob(all, 0), sqlite3_column_bytes(all, 0)),
                         Decode(sqlite3_column_blob(all, 1), sqlite3_column_bytes(all, 1)));
    Problem problem;
    if (rc != SQLITE_DONE)
        problem = Fail(db, rc, "reading the stored values");
    sqlite3_reset(all);
    return problem;
}

Problem Prepare(sqlite3* db, const char* sql, StatementPtr& out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    if (rc != SQLITE_OK)
        return Fail(db, rc, "preparing statements");
    return {};
}

// A non-empty file must start with SQLite's magic string. Checked before SQLite sees the file,
// because opening it would reset the -wal and -shm files next to it, which belong to the evidence.
Problem CheckMagic(const fs::path& file) {
    static constexpr char Magic[] = "SQLite format 3";  // with its NUL: 16 bytes
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {};  // missing, or not readable: SQLite reports it
    char header[sizeof Magic] = {};
    in.read(header, sizeof header);
    const auto read = in.gcount();
    if (read == 0)
        return {};
    if (read < static_cast<std::streamsize>(sizeof header) ||
        std::memcmp(header, Magic, sizeof header) != 0)
        return {SQLITE_NOTADB, "not an SQLite database: the header is wrong"};
    return {};
}

// Opens the file and checks it as far as it can be checked without reading every value.
Attempt TryOpen(const fs::path& file, std::chrono::milliseconds busyTimeout) {
    Attempt attempt;
    if ((attempt.Failure = CheckMagic(file)))
        return attempt;
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    attempt.Db.reset(raw);
    sqlite3* db = raw;
    if (rc != SQLITE_OK) {
        attempt.Failure = Fail(db, rc, "cannot open");
        return attempt;
    }
    sqlite3_busy_timeout(db, static_cast<int>(busyTimeout.count()));
    // The file is held exclusively while open (taken on the first read, before WAL mode, so the
    // WAL index lives in our memory instead of a -shm file). Reads and writes then take no file
    // locks each time, which makes them several times faster, and a second running copy of the
    // game cannot interleave its writes with ours: it finds the file busy and plays in memory.
    if ((attempt.Failure = Execute(db, "PRAGMA locking_mode = EXCLUSIVE")))
        return attempt;

    // Everything is checked before anything is written, so that a file that turns out not to be
    // ours is moved aside exactly as it was found. The first read of the header is where "file is
    // not a database" shows up.
    std::vector<std::string> check;
    if ((attempt.Failure = QueryText(db, "PRAGMA quick_check", check)))
        return attempt;
    if (check.size() != 1 || check.front() != "ok") {
        attempt.Failure = {SQLITE_CORRUPT,
                           "quick check failed: " + (check.empty() ? "no result" : check.front())};
        return attempt;
    }
    bool empty = false;
    if ((attempt.Failure = CheckSchema(db, empty)))
        return attempt;

    std::vector<std::string> mode;
    if ((attempt.Failure = QueryText(db, "PRAGMA journal_mode = WAL", mode)))
        return attempt;
    if (mode.empty() || mode.front() != "wal")
        Debug::LogWarning("Preferences: " + Quoted(file) + " could not use WAL journal mode (" +
                          (mode.empty() ? std::string("none") : mode.front()) +
                          "); writes stay durable but slower");
    // In WAL mode NORMAL syncs only at checkpoints: a committed write is in the WAL file (the
    // kernel's page cache) when the call returns, so it survives the process being killed; only
    // a power cut may drop the latest writes, and it cannot corrupt the file.
    if ((attempt.Failure = Execute(db, "PRAGMA synchronous = NORMAL")))
        return attempt;
    if (empty && (attempt.Failure = CreateSchema(db)))
        return attempt;

    auto prepared = std::make_unique<SqlitePreferenceStore::Statements>();
    const std::pair<const char*, StatementPtr*> statements[] = {
        {"INSERT INTO preferences (key, value) VALUES (?1, ?2) "
         "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
         &prepared->Set},
        {"DELETE FROM preferences WHERE key = ?1", &prepared->Delete},
        {"DELETE FROM preferences", &prepared->DeleteAll},
        {"SELECT key, value FROM preferences", &prepared->All},
    };
    for (const auto& [sql, target] : statements)
        if ((attempt.Failure = Prepare(db, sql, *target)))
            return attempt;
    if ((attempt.Failure = LoadAll(db, prepared->All.get(), attempt.Values)))
        return attempt;
    attempt.Prepared = std::move(prepared);
    return attempt;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    return fs::path(file.string() + std::string(suffix));
}

bool ExistsQuietly(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// Moves file with its -wal and -shm companions to file.corrupt-<local date-time>[-n]. The
// companions must not stay behind: SQLite would replay an old WAL into the fresh database.
bool MoveAside(const fs::path& file, WallTime now, fs::path& moved, std::string& error) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = file.string() + ".corrupt-" + stamp;
    moved = base;
    for (int n = 2; ExistsQuietly(moved) || ExistsQuietly(WithSuffix(moved, "-wal")) ||
                    ExistsQuietly(WithSuffix(moved, "-shm"));
         ++n)
        moved = base + "-" + std::to_string(n);

    std::error_code ec;
    for (std::string_view suffix : {"", "-wal", "-shm"}) {
        const fs::path from = WithSuffix(file, suffix);
        if (!ExistsQuietly(from))
            continue;
        fs::rename(from, WithSuffix(moved, suffix), ec);
        if (ec && !suffix.empty()) {
            std::error_code removeError;
            if (fs::remove(from, removeError))
                ec.clear();
        }
        if (ec) {
            error = "moving " + Quoted(from) + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(
    const fs::path& folder, WallTime now, std::chrono::milliseconds busyTimeout) {
    const fs::path file = folder / FileName;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        Debug::LogError("Preferences: cannot create the folder " + Quoted(folder) + " for " +
                        Quoted(file) + " (" + ec.message() + "); " + MemoryFallback);
        return nullptr;
    }
    const bool existed = ExistsQuietly(file) || ExistsQuietly(WithSuffix(file, "-wal"));

    Attempt attempt = TryOpen(file, busyTimeout);
    if (!attempt.Failure)
        return std::unique_ptr<SqlitePreferenceStore>(new SqlitePreferenceStore(
            file, attempt.Db.release(), std::move(attempt.Prepared), std::move(attempt.Values)));

    const Problem failure = std::move(attempt.Failure);
    attempt = {};  // closes the connection before the files are moved
    const std::string subject = "Preferences: " + Quoted(file);
    if (IsBusy(failure.Code)) {
        Debug::LogError(subject + " is in use by another process (" + failure.Reason + "); " +
                        MemoryFallback);
        return nullptr;
    }
    if (!existed) {
        Debug::LogError(subject + " cannot be created (" + failure.Reason + "); " + MemoryFallback);
        return nullptr;
    }

    fs::path moved;
    std::string moveError;
    if (!MoveAside(file, now, moved, moveError)) {
        Debug::LogError(subject + " is unusable (" + failure.Reason +
                        ") and could not be moved aside (" + moveError + "); " + MemoryFallback);
        return nullptr;
    }
    Attempt fresh = TryOpen(file, busyTimeout);
    if (fresh.Failure) {
        Debug::LogError(subject + " is unusable (" + failure.Reason + "); moved it to " +
                        Quoted(moved) + ", but a fresh database could not be created (" +
                        fresh.Failure.Reason + "); " + MemoryFallback);
        return nullptr;
    }
    Debug::LogError(subject + " is unusable (" + failure.Reason + "); moved it to " +
                    Quoted(moved) + " and started a fresh, empty one");
    return std::unique_ptr<SqlitePreferenceStore>(new SqlitePreferenceStore(
        file, fresh.Db.release(), std::move(fresh.Prepared), std::move(fresh.Values)));
}

SqlitePreferenceStore::SqlitePreferenceStore(fs::path file, sqlite3* db,
                                             std::unique_ptr<Statements> statements,
                                             MemoryPreferenceStore mirror)
    : _file(std::move(file)),
      _db(db),
      _statements(std::move(statements)),
      _mirror(std::move(mirror)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    Notice line;
    {
        std::lock_guard lock(_mutex);
        if (HasUnsavedChangesLocked())
            line = SaveAll();
        // The last connection to close checkpoints the WAL into the main file.
        Disconnect();
    }
    Report(line);
    SavingNotice::Forget(this);
}

void SqlitePreferenceStore::SetString(std::u16string_view key, std::u16string_view value) {
    Notice line;
    {
        std::lock_guard lock(_mutex);
        _mirror.SetString(key, value);
        line = Save(key, Change(std::u16string(value)));
    }
    Report(line);
}

std::optional<std::u16string> SqlitePreferenceStore::GetString(std::u16string_view key) const {
    std::lock_guard lock(_mutex);
    return _mirror.GetString(key);
}

bool SqlitePreferenceStore::HasKey(std::u16string_view key) const {
    std::lock_guard lock(_mutex);
    return _mirror.HasKey(key);
}

void SqlitePreferenceStore::DeleteKey(std::u16string_view key) {
    Notice line;
    {
        std::lock_guard lock(_mutex);
        _mirror.DeleteKey(key);
        line = Save(key, std::nullopt);
    }
    Report(line);
}

void SqlitePreferenceStore::DeleteAll() {
    Notice line;
    {
        std::lock_guard lock(_mutex);
        _mirror.DeleteAll();
        _unsaved.clear();
        _unsavedDeleteAll = true;
        line = SaveAll();
    }
    Report(line);
}

bool SqlitePreferenceStore::HasUnsavedChanges() const {
    std::lock_guard lock(_mutex);
    return HasUnsavedChangesLocked();
}

bool SqlitePreferenceStore::HasUnsavedChangesLocked() const {
    return !_unsaved.empty() || _unsavedDeleteAll || _unsavedEverything;
}

SqlitePreferenceStore::Notice SqlitePreferenceStore::Save(std::u16string_view key,
                                                          const Change& change) {
    if (HasUnsavedChangesLocked() || !_db || FileWasMovedLately()) {
        _unsaved.insert_or_assign(std::u16string(key), change);
        return SaveAll();
    }
    const std::string failure = WriteOne(key, change);
    if (!failure.empty())
        _unsaved.insert_or_assign(std::u16string(key), change);
    return NoteSaved(failure);
}

SqlitePreferenceStore::Notice SqlitePreferenceStore::SaveAll() {
    std::string failure = Reconnect();
    if (failure.empty())
        failure = WriteUnsaved();
    return NoteSaved(failure);
}

int SqlitePreferenceStore::Step(std::u16string_view key, const Change& change) {
    sqlite3_stmt* statement = change ? _statements->Set.get() : _statements->Delete.get();
    Encode(key, _keyBytes);
    BindUnits(statement, 1, _keyBytes);
    if (change) {
        Encode(*change, _valueBytes);
        BindUnits(statement, 2, _valueBytes);
    }
    errno = 0;
    const int rc = sqlite3_step(statement);
    // Read before the reset, which may clear the system error.
    if (rc != SQLITE_DONE)
        _lastFailure = WriteFailure(_db, rc);
    sqlite3_reset(statement);
    return rc;
}

std::string SqlitePreferenceStore::WriteOne(std::u16string_view key, const Change& change) {
    return Step(key, change) == SQLITE_DONE ? std::string() : _lastFailure;
}

std::string SqlitePreferenceStore::WriteUnsaved() {
    // A failed step has noted its reason; a failed BEGIN or COMMIT is asked here.
    auto failed = [this](int rc, bool stepped = false) {
        std::string reason = stepped ? _lastFailure : WriteFailure(_db, rc);
        // A failed statement or commit may leave the transaction open: end it, so that the
        // next attempt starts clean and the file keeps its last committed state.
        if (!sqlite3_get_autocommit(_db))
            sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return reason;
    };
    errno = 0;
    int rc = sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return failed(rc);
    if (_unsavedDeleteAll || _unsavedEverything) {
        sqlite3_stmt* deleteAll = _statements->DeleteAll.get();
        errno = 0;
        rc = sqlite3_step(deleteAll);
        if (rc != SQLITE_DONE)
            _lastFailure = WriteFailure(_db, rc);
        sqlite3_reset(deleteAll);
        if (rc != SQLITE_DONE)
            return failed(rc, true);
    }
    if (_unsavedEverything) {
        for (const auto& [key, value] : _mirror.All())
            if ((rc = Step(key, value)) != SQLITE_DONE)
                return failed(rc, true);
    } else {
        for (const auto& [key, change] : _unsaved)
            if ((rc = Step(key, change)) != SQLITE_DONE)
                return failed(rc, true);
    }
    errno = 0;
    if ((rc = sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return failed(rc);
    _unsaved.clear();
    _unsavedDeleteAll = false;
    _unsavedEverything = false;
    return {};
}

bool SqlitePreferenceStore::FileWasMovedLately() {
    // A path lookup per write would double its cost; what was written meanwhile is in the mirror,
    // which a fresh file gets whole.
    const auto now = std::chrono::steady_clock::now();
    if (now - _lastMoveCheck < _moveCheckInterval)
        return false;
    _lastMoveCheck = now;
    return FileWasMoved();
}

bool SqlitePreferenceStore::FileWasMoved() const {
    int moved = 0;
    return _db && sqlite3_file_control(_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
           moved != 0;
}

std::string SqlitePreferenceStore::Reconnect() {
    if (_db && !FileWasMoved())
        return {};
    const fs::path folder = _file.parent_path();
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return "the folder " + Quoted(folder) + " is gone";
    // Removed or replaced: the old connection writes where nobody will read. It is closed first
    // (SQLite neither checkpoints nor deletes anything for a moved file), then whatever is at the
    // path now is opened, and given every value this run holds.
    Disconnect();
    Attempt attempt = TryOpen(_file, std::chrono::milliseconds(0));
    if (attempt.Failure)
        return attempt.Failure.Reason;
    _db = attempt.Db.release();
    _statements = std::move(attempt.Prepared);
    _unsavedEverything = true;
    return {};
}

void SqlitePreferenceStore::Disconnect() {
    _statements.reset();
    sqlite3_close_v2(_db);
    _db = nullptr;
}

SqlitePreferenceStore::Notice SqlitePreferenceStore::NoteSaved(const std::string& failure) {
    if (failure.empty()) {
        if (!_saveFailing)
            return {};
        _saveFailing = false;
        return {Notice::Kind::Saved, {}};
    }
    if (_saveFailing)
        return {};
    _saveFailing = true;
    return {Notice::Kind::Failed, failure};
}

void SqlitePreferenceStore::Report(const Notice& notice) const {
    if (notice.What == Notice::Kind::Saved) {
        SavingNotice::Saved(this);
    } else if (notice.What == Notice::Kind::Failed) {
        Debug::Log("Preferences: " + Quoted(_file) + " cannot be written (" + notice.Reason + ")");
        SavingNotice::Failed(this, CauseOf(notice.Reason), _file.parent_path().string(),
                             notice.Reason, LogLevel::Error);
    }
}

}  // namespace Engine

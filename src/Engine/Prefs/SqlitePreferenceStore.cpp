#include "Engine/Prefs/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

#include "Engine/Log/Debug.h"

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
    StatementPtr Set, Get, Has, Delete, DeleteAll;
};

namespace {

struct Attempt {
    DbPtr Db;
    std::unique_ptr<SqlitePreferenceStore::Statements> Prepared;
    Problem Failure;
};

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
        {"SELECT value FROM preferences WHERE key = ?1", &prepared->Get},
        {"SELECT 1 FROM preferences WHERE key = ?1", &prepared->Has},
        {"DELETE FROM preferences WHERE key = ?1", &prepared->Delete},
        {"DELETE FROM preferences", &prepared->DeleteAll},
    };
    for (const auto& [sql, target] : statements)
        if ((attempt.Failure = Prepare(db, sql, *target)))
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
        return std::unique_ptr<SqlitePreferenceStore>(
            new SqlitePreferenceStore(file, attempt.Db.release(), std::move(attempt.Prepared)));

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
    return std::unique_ptr<SqlitePreferenceStore>(
        new SqlitePreferenceStore(file, fresh.Db.release(), std::move(fresh.Prepared)));
}

SqlitePreferenceStore::SqlitePreferenceStore(fs::path file, sqlite3* db,
                                             std::unique_ptr<Statements> statements)
    : _file(std::move(file)), _db(db), _statements(std::move(statements)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    _statements.reset();
    // The last connection to close checkpoints the WAL into the main file.
    sqlite3_close_v2(_db);
}

void SqlitePreferenceStore::SetString(std::u16string_view key, std::u16string_view value) {
    std::string problem;
    {
        std::lock_guard lock(_mutex);
        sqlite3_stmt* statement = _statements->Set.get();
        Encode(key, _keyBytes);
        Encode(value, _valueBytes);
        BindUnits(statement, 1, _keyBytes);
        BindUnits(statement, 2, _valueBytes);
        problem = RunWrite(statement, "save a value");
    }
    if (!problem.empty())
        Debug::LogError(problem);
}

std::optional<std::u16string> SqlitePreferenceStore::GetString(std::u16string_view key) const {
    std::optional<std::u16string> value;
    std::string problem;
    {
        std::lock_guard lock(_mutex);
        sqlite3_stmt* statement = _statements->Get.get();
        Encode(key, _keyBytes);
        BindUnits(statement, 1, _keyBytes);
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW)
            value = Decode(sqlite3_column_blob(statement, 0), sqlite3_column_bytes(statement, 0));
        problem = NoteRead(rc);
        sqlite3_reset(statement);
    }
    if (!problem.empty())
        Debug::LogError(problem);
    return value;
}

bool SqlitePreferenceStore::HasKey(std::u16string_view key) const {
    bool found = false;
    std::string problem;
    {
        std::lock_guard lock(_mutex);
        sqlite3_stmt* statement = _statements->Has.get();
        Encode(key, _keyBytes);
        BindUnits(statement, 1, _keyBytes);
        const int rc = sqlite3_step(statement);
        found = rc == SQLITE_ROW;
        problem = NoteRead(rc);
        sqlite3_reset(statement);
    }
    if (!problem.empty())
        Debug::LogError(problem);
    return found;
}

void SqlitePreferenceStore::DeleteKey(std::u16string_view key) {
    std::string problem;
    {
        std::lock_guard lock(_mutex);
        sqlite3_stmt* statement = _statements->Delete.get();
        Encode(key, _keyBytes);
        BindUnits(statement, 1, _keyBytes);
        problem = RunWrite(statement, "delete a key");
    }
    if (!problem.empty())
        Debug::LogError(problem);
}

void SqlitePreferenceStore::DeleteAll() {
    std::string problem;
    {
        std::lock_guard lock(_mutex);
        problem = RunWrite(_statements->DeleteAll.get(), "delete all keys");
    }
    if (!problem.empty())
        Debug::LogError(problem);
}

std::string SqlitePreferenceStore::RunWrite(sqlite3_stmt* statement, std::string_view what) {
    const int rc = sqlite3_step(statement);
    std::string problem;
    if (rc == SQLITE_DONE) {
        _writeFailing = false;
    } else if (!_writeFailing) {
        _writeFailing = true;
        problem = "Preferences: could not " + std::string(what) + " in " + Quoted(_file) + " (" +
                  sqlite3_errmsg(_db) +
                  "); the change is lost, and further write errors are not logged until a "
                  "write succeeds again";
    }
    sqlite3_reset(statement);
    return problem;
}

std::string SqlitePreferenceStore::NoteRead(int resultCode) const {
    if (resultCode == SQLITE_ROW || resultCode == SQLITE_DONE) {
        _readFailing = false;
        return {};
    }
    if (_readFailing)
        return {};
    _readFailing = true;
    return "Preferences: could not read from " + Quoted(_file) + " (" + sqlite3_errmsg(_db) +
           "); the key reads as absent, and further read errors are not logged until a read "
           "succeeds again";
}

}  // namespace Engine

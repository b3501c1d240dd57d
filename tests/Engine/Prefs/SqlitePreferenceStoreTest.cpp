// The SQLite store's own promises: persistence across runs and kills, recovery from bad files,
// and quiet handling of write errors.
#include "Engine/Prefs/SqlitePreferenceStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>

#include "PrefsTestSupport.h"

using namespace Engine;
using namespace PrefsTest;
namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// 2026-12-22 12:00:00 UTC: the date is the same in every time zone within twelve hours.
const WallTime Noon = WallTime(std::chrono::seconds(1798027200));

// Digits are ASCII, so widening each char gives the right unit: prefix "key" and 12 make "key12".
std::u16string Numbered(const char16_t* prefix, int i) {
    std::u16string text(prefix);
    for (char c : std::to_string(i))
        text.push_back(static_cast<char16_t>(c));
    return text;
}

// Binary mode keeps the bytes exact for the comparisons below. A file that cannot be opened gives
// an empty string.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole content. The stream is a temporary, so it is flushed and closed before the
// next statement runs; the parent folder must already exist.
void WriteBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

// The path in 'moved it to "<path>"' of a log line.
fs::path MovedTo(const std::string& line) {
    const std::string marker = "moved it to \"";
    const auto start = line.find(marker);
    if (start == std::string::npos)
        return {};
    const auto from = start + marker.size();
    // The path runs from just after the opening quote to the next quote, so a path that itself
    // holds a quote would be cut short.
    return line.substr(from, line.find('"', from) - from);
}

// preferences.db.corrupt-YYYYMMDD-HHMMSS on the day of Noon, local time.
bool IsDatedName(const std::string& name) {
    // The prefix ends within the day, leaving eight characters to check: the day's last digit, a
    // dash and six digits of time. In UTC the name ends in 20261222-120000, where "2-120000" is
    // that rest. The time digits may be any, since they depend on the local time zone.
    const std::string prefix = "preferences.db.corrupt-2026122";
    if (name.size() != prefix.size() + 8 || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    // Only the second remaining character must be the dash. The cast is needed because isdigit is
    // undefined for negative char values.
    for (std::size_t i = prefix.size(); i < name.size(); ++i)
        if (i == prefix.size() + 1 ? name[i] != '-'
                                   : !std::isdigit(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
    // Passes the fixed time so that the names of files moved aside can be predicted. It uses
    // EXPECT because ASSERT cannot be used in a function that returns a value, so after a failure
    // the caller still gets the null pointer.
    std::unique_ptr<SqlitePreferenceStore> Open() {
        auto store = SqlitePreferenceStore::Open(folder.Path(), Noon);
        EXPECT_NE(store, nullptr);
        return store;
    }
    fs::path File() const { return folder / "preferences.db"; }

    // Tests hold their stores in locals, which close before this member removes the folder.
    TempFolder folder;
    LogCapture log;
};

TEST_F(SqlitePreferenceStoreTest, CreatesTheFolderAndTheFile) {
    TempFolder parent;
    const fs::path nested = parent / "a/b/c";
    auto store = SqlitePreferenceStore::Open(nested);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->File(), nested / "preferences.db");
    EXPECT_TRUE(fs::is_regular_file(nested / "preferences.db"));
}

TEST_F(SqlitePreferenceStoreTest, EverythingSurvivesCloseAndReopen) {
    const auto entries = ScrambledEntries();
    {
        // The block closes the first store before the next one opens; a file still held would
        // refuse the second open.
        auto store = Open();
        for (const Entry& e : entries)
            store->SetString(e.Key, e.Value);
        store->SetString(u"deleted", u"x");
        store->DeleteKey(u"deleted");
    }
    {
        auto store = Open();
        for (const Entry& e : entries)
            EXPECT_EQ(store->GetString(e.Key), e.Value) << e.Name;
        EXPECT_FALSE(store->HasKey(u"deleted"));
        store->DeleteAll();
    }
    // The key "a" was among the entries, so its absence after another open shows that DeleteAll
    // reached the file, not just memory.
    EXPECT_FALSE(Open()->HasKey(u"a"));
    EXPECT_TRUE(log.Errors().empty());
}

// A writer killed without closing keeps every write that returned: each is committed to the WAL.
TEST_F(SqlitePreferenceStoreTest, KilledWriterLosesNothing) {
    constexpr int Count = 300;
    // The last entry holds all 65536 code units, so the replay must also bring back a long value
    // with NULs and lone surrogates. It is built before the fork.
    const std::u16string scrambled = ScrambledEntries().back().Value;
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    // The child must end by a signal or _exit. Returning would run the rest of the test a second
    // time and the destructors too, and TempFolder would delete the folder the parent is about to
    // read.
    if (child == 0) {
        auto store = SqlitePreferenceStore::Open(folder.Path());
        if (!store)
            _exit(1);
        for (int i = 0; i < Count; ++i)
            store->SetString(Numbered(u"key", i), Numbered(u"v", i));
        store->SetString(u"scrambled", scrambled);
        store->SetString(u"key0", u"overwritten");
        store->DeleteKey(u"key1");
        // SIGKILL cannot be caught, so no destructor closes the store. The _exit(2) below is
        // reached only if raising it failed.
        raise(SIGKILL);
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An exit code of 1 or 2 from the child fails here, before the file is looked at.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    // Not closed: the writes are still only in the WAL, which the next open must replay.
    ASSERT_GT(fs::file_size(folder / "preferences.db-wal"), 0u);

    auto store = Open();
    EXPECT_EQ(store->GetString(u"key0"), u"overwritten");
    EXPECT_FALSE(store->HasKey(u"key1"));
    // Starts at 2 because key0 was overwritten and key1 deleted.
    for (int i = 2; i < Count; ++i)
        ASSERT_EQ(store->GetString(Numbered(u"key", i)), Numbered(u"v", i)) << i;
    EXPECT_EQ(store->GetString(u"scrambled"), scrambled);
    EXPECT_TRUE(log.Errors().empty());
}

// A full disk (here: a page limit on the connection) fails writes: one line is logged for a run
// of failures (and again for a later run after writes have worked in between), reads see every
// value meanwhile, and the first write after space returns stores all of them.
TEST_F(SqlitePreferenceStoreTest, AFullDiskKeepsValuesInMemoryAndSavesThemWhenSpaceReturns) {
    auto store = Open();
    store->SetString(u"kept", u"before");
    store->SetString(u"gone", u"soon");
    // The page limit holds only for the connection that sets it, so it has to be set on the
    // store's own.
    sqlite3* db = store->Connection();
    auto limitPages = [db](bool limited) {
        // SQLite does not lower the limit below the present size of the file, so asking for 1 page
        // means that the file cannot grow from here on.
        const char* sql = limited ? "PRAGMA max_page_count = 1" : "PRAGMA max_page_count = 100000";
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK);
        while (sqlite3_step(st) == SQLITE_ROW) {
        }
        sqlite3_finalize(st);
    };
    const std::u16string big(3000, u'x');

    limitPages(true);
    // Twenty values of 3000 characters need new pages, so writes start to fail within the loop;
    // the one error checked below stands for all of them.
    for (int i = 0; i < 20; ++i)
        store->SetString(Numbered(u"big", i), big);
    // A deletion made while writes fail has to wait like the values do: "gone" must be absent in
    // memory now and in the file after the reopen.
    store->DeleteKey(u"gone");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("could not save progress and event logs to " +
                                           folder.Path().string() + " (no space"));
    EXPECT_THAT(log.Errors()[0], HasSubstr("no space"));
    EXPECT_EQ(store->GetString(u"big19"), big);
    EXPECT_FALSE(store->HasKey(u"gone"));
    EXPECT_TRUE(store->HasUnsavedChanges());

    limitPages(false);
    // One write that succeeds takes all waiting changes along. It also ends the run of failures,
    // so the failures after it add one more line, two in all.
    store->SetString(u"after", u"space");
    EXPECT_FALSE(store->HasUnsavedChanges());
    limitPages(true);
    for (int i = 100; i < 110; ++i)
        store->SetString(Numbered(u"big", i), big);
    EXPECT_EQ(log.Errors().size(), 2u);
    // The limit is lifted before the close, because closing is what saves the values left over
    // from the second run.
    limitPages(false);
    store.reset();  // the close saves what is left

    store = Open();
    // The first and last value of each failing run: 0 and 19 were saved by the write of "after",
    // 100 and 109 at the latest by the close.
    for (int i : {0, 19, 100, 109})
        EXPECT_EQ(store->GetString(Numbered(u"big", i)), big) << i;
    EXPECT_EQ(store->GetString(u"kept"), u"before");
    EXPECT_EQ(store->GetString(u"after"), u"space");
    EXPECT_FALSE(store->HasKey(u"gone"));
}

// The file removed or its folder replaced while open: the store writes every value it holds into
// whatever is at the path once the folder exists, and never makes the folder itself.
TEST_F(SqlitePreferenceStoreTest, AFileRemovedWhileOpenIsWrittenAgainWhenItsFolderExists) {
    auto store = Open();
    // With no time between checks, the very next write notices that the file is gone and the test
    // need not wait.
    store->SetMoveCheckInterval(std::chrono::milliseconds(0));
    store->SetString(u"level", u"3");
    store->SetString(u"coins", u"120");
    fs::remove_all(folder.Path());

    store->SetString(u"level", u"4");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("is gone"));
    EXPECT_FALSE(fs::exists(folder.Path()));
    EXPECT_EQ(store->GetString(u"level"), u"4");

    fs::create_directories(folder.Path());
    store->SetString(u"gems", u"2");
    EXPECT_FALSE(store->HasUnsavedChanges());
    store.reset();
    store = Open();
    EXPECT_EQ(store->GetString(u"level"), u"4");
    // "coins" was set only before the removal, so finding it shows that all held values are
    // written again, not just those changed since.
    EXPECT_EQ(store->GetString(u"coins"), u"120");
    EXPECT_EQ(store->GetString(u"gems"), u"2");
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(SqlitePreferenceStoreTest, UnwritableFolderGivesNoStoreAndOneError) {
    // This file lies beside the temporary folder, not in it, so TempFolder does not remove it. The
    // test does so itself, before the first ASSERT could end it early.
    WriteBytes(folder.Path().string() + "-file", "a file, not a folder");
    const fs::path inside = folder.Path().string() + "-file/prefs";
    EXPECT_EQ(SqlitePreferenceStore::Open(inside), nullptr);
    fs::remove(folder.Path().string() + "-file");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr(inside.string()));
    EXPECT_THAT(log.Errors()[0], HasSubstr("in memory"));
}

// A second copy of the game finds the file held: it must neither move a good file aside nor wait
// long, and plays in memory.
TEST_F(SqlitePreferenceStoreTest, AFileInUseIsLeftAlone) {
    auto owner = Open();
    owner->SetString(u"coins", u"10");
    EXPECT_EQ(SqlitePreferenceStore::Open(folder.Path(), Noon, std::chrono::milliseconds(0)),
              nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("in use"));
    // The refused open must not have disturbed the owner, which still writes, and the value is
    // there after it closes.
    owner->SetString(u"coins", u"11");
    owner.reset();
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos);
    EXPECT_EQ(Open()->GetString(u"coins"), u"11");
}

TEST_F(SqlitePreferenceStoreTest, AnEmptyFileIsStartedWithoutComplaint) {
    fs::create_directories(folder.Path());
    // SQLite takes a file of zero bytes as a new, empty database, unlike the six-byte file among
    // the bad ones below.
    WriteBytes(File(), "");
    auto store = Open();
    store->SetString(u"k", u"v");
    EXPECT_EQ(store->GetString(u"k"), u"v");
    EXPECT_TRUE(log.Errors().empty());
}

// ---- Files that cannot be used -----------------------------------------------------------------

// Fills the folder with a real store holding enough values to span many pages, then closes it.
void MakeDatabase(const fs::path& folder) {
    // The store closes at the end of the function. SQLite then carries the WAL over into the main
    // file, so the cases below damage the file that really holds the values.
    auto store = SqlitePreferenceStore::Open(folder);
    for (int i = 0; i < 300; ++i)
        store->SetString(Numbered(u"key", i), std::u16string(200, u'v'));
}

// Creates the file if there is none, which the foreign database relies on. Errors are ignored: a
// statement that failed would show up as a missing reason in the log.
void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

struct BadFile {
    const char* Name;
    // Gets a folder that already exists and leaves an unusable preferences.db in it.
    std::function<void(const fs::path& folder)> Make;
    const char* Reason;  // part of the logged reason
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.Name;
}

// 400 times 24 characters make 9600 bytes, well beyond the 100 bytes of a SQLite header, so the
// file is refused for its content and not for being short.
const std::string Garbage = [] {
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "this is not a database. ";
    return text;
}();

const BadFile BadFiles[] = {
    {"Garbage", [](const fs::path& f) { WriteBytes(f / "preferences.db", Garbage); },
     "header is wrong"},
    {"ShorterThanTheHeader", [](const fs::path& f) { WriteBytes(f / "preferences.db", "SQLite"); },
     "header is wrong"},
    {"GarbageWithCompanions",
     [](const fs::path& f) {
         WriteBytes(f / "preferences.db", Garbage);
         // Companion files must move along with the database; left behind, they would lie next to
         // the fresh file under the names SQLite looks for.
         WriteBytes(f / "preferences.db-wal", "stale wal");
         WriteBytes(f / "preferences.db-shm", "stale shm");
     },
     "header is wrong"},
    {"TruncatedToHalf",
     [](const fs::path& f) {
         MakeDatabase(f);
         // The header survives whole and still gives the full number of pages, of which half are
         // gone.
         fs::resize_file(f / "preferences.db", fs::file_size(f / "preferences.db") / 2);
     },
     "malformed"},
    {"TruncatedHeader",
     [](const fs::path& f) {
         MakeDatabase(f);
         // 50 bytes keep the 16-byte signature but cut the 100-byte header, so the file is
         // recognized as SQLite and then found malformed.
         fs::resize_file(f / "preferences.db", 50);
     },
     "malformed"},
    {"DamagedPage",
     [](const fs::path& f) {
         MakeDatabase(f);
         std::string bytes = ReadBytes(f / "preferences.db");
         // With pages of 4096 bytes this overwrites 1000 bytes of the third page, offsets 8292 to
         // 9291. The header and the file size stay right, so only a check of the pages themselves
         // finds the damage.
         for (std::size_t i = 4096 * 2 + 100; i < 4096 * 2 + 1100; ++i)
             bytes[i] = '\x5A';
         WriteBytes(f / "preferences.db", bytes);
     },
     "quick check failed"},
    {"ForeignDatabase",
     [](const fs::path& f) { RunSql(f / "preferences.db", "CREATE TABLE scores (x INTEGER)"); },
     "not a preferences database"},
    {"OtherSchemaVersion",
     [](const fs::path& f) {
         MakeDatabase(f);
         // Everything but the version number is as the store made it, so the version alone must be
         // enough to refuse the file.
         RunSql(f / "preferences.db", "PRAGMA user_version = 7");
     },
     "schema version 7"},
    {"ExtraTable",
     [](const fs::path& f) {
         MakeDatabase(f);
         // The version still matches here; only comparing the tables reveals the difference.
         RunSql(f / "preferences.db", "CREATE TABLE extra (x)");
     },
     "unexpected schema"},
    {"FolderInItsPlace",
     [](const fs::path& f) { fs::create_directories(f / "preferences.db" / "inside"); },
     "cannot open"},
};

class SqlitePreferenceRecoveryTest : public SqlitePreferenceStoreTest,
                                     public ::testing::WithParamInterface<BadFile> {};

TEST_P(SqlitePreferenceRecoveryTest, MovesTheFileAsideAndStartsAFreshOne) {
    fs::create_directories(folder.Path());
    GetParam().Make(folder.Path());
    // False when a folder stands in the file's place; there is then no content to compare, and the
    // test looks for the inner folder instead.
    const bool regular = fs::is_regular_file(File());
    // The bytes are read before Open, which moves the file away.
    const std::string original = regular ? ReadBytes(File()) : "";
    const bool hadWal = fs::exists(folder / "preferences.db-wal");
    const std::string wal = hadWal ? ReadBytes(folder / "preferences.db-wal") : "";
    // Some cases open a store of their own to make the file, so lines from that are dropped and
    // the count below covers the recovery alone.
    log.Lines.clear();

    auto store = Open();
    ASSERT_NE(store, nullptr);

    ASSERT_EQ(log.Lines.size(), 1u);
    const std::string line = log.Lines[0].Text;
    EXPECT_EQ(log.Lines[0].Level, LogLevel::Error);
    const fs::path moved = MovedTo(line);
    EXPECT_TRUE(IsDatedName(moved.filename().string())) << line;
    EXPECT_EQ(moved.parent_path(), folder.Path());
    EXPECT_THAT(line, HasSubstr('"' + File().string() + '"'));
    EXPECT_THAT(line, HasSubstr(GetParam().Reason));
    if (regular) {
        // Comparing inside EXPECT_TRUE keeps a failure from printing the whole binary content, as
        // EXPECT_EQ would.
        EXPECT_TRUE(ReadBytes(moved) == original) << "the moved file was changed";
    } else {
        EXPECT_TRUE(fs::is_directory(moved / "inside"));
    }
    if (hadWal) {
        // The WAL takes the new name plus "-wal", the name under which SQLite looks for it beside
        // the moved database.
        EXPECT_TRUE(ReadBytes(moved.string() + "-wal") == wal) << "the moved WAL was changed";
    }

    // The cases built from a real store held key1, so its absence shows that nothing was carried
    // over.
    EXPECT_FALSE(store->HasKey(u"key1"));
    store->SetString(u"fresh", u"works");
    store.reset();
    // The second open must log nothing, which shows that the replacement file is accepted as a
    // good one.
    log.Lines.clear();
    EXPECT_EQ(Open()->GetString(u"fresh"), u"works");
    EXPECT_TRUE(log.Lines.empty());
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(BadFiles, SqlitePreferenceRecoveryTest, ::testing::ValuesIn(BadFiles),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SqlitePreferenceStoreTest, TwoBadFilesInOneSecondGetTheirOwnNames) {
    fs::create_directories(folder.Path());
    WriteBytes(File(), Garbage);
    // The returned store is a temporary and closes at once, so the next line can overwrite the
    // fresh file with different garbage. Both opens use the same fixed time and so want the same
    // dated name.
    Open();
    WriteBytes(File(), Garbage + "again");
    Open();
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
            names.push_back(entry.path().filename().string());
    // Directory order is unspecified. Sorting puts the plain name first, since it is a prefix of
    // the one ending in "-2".
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(ReadBytes(folder / names[0]), Garbage);
    EXPECT_EQ(names[1], names[0] + "-2");
    EXPECT_EQ(ReadBytes(folder / names[1]), Garbage + "again");
    EXPECT_EQ(log.Errors().size(), 2u);
}

}  // namespace

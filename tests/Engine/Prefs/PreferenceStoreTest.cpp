// The behaviour every preference store shares, run against the in-memory and the SQLite store.
#include <gtest/gtest.h>

#include "Engine/Prefs/MemoryPreferenceStore.h"
#include "Engine/Prefs/SqlitePreferenceStore.h"
#include "PrefsTestSupport.h"

using namespace Engine;
using namespace PrefsTest;

namespace {

// The folder goes unused here; both kinds take it so that the fixture can call Make the same way
// for either store.
struct MemoryKind {
    std::unique_ptr<PreferenceStore> Make(const TempFolder&) {
        return std::make_unique<MemoryPreferenceStore>();
    }
};

struct SqliteKind {
    std::unique_ptr<PreferenceStore> Make(const TempFolder& folder) {
        return SqlitePreferenceStore::Open(folder.Path());
    }
};

template <typename Kind>
class PreferenceStoreTest : public ::testing::Test {
protected:
    // Members are built in declaration order, folder, then log, then store, so the folder path and
    // the log capture exist when the store opens. They go in reverse, so the store closes before
    // its folder is removed.
    PreferenceStoreTest() : store(Kind().Make(folder)) {}
    // The streamed front() is evaluated only when the check fails, so it is not called on an empty
    // list. This runs while the store is still open.
    void TearDown() override { EXPECT_TRUE(log.Errors().empty()) << log.Errors().front(); }

    TempFolder folder;
    LogCapture log;
    std::unique_ptr<PreferenceStore> store;
};

using Kinds = ::testing::Types<MemoryKind, SqliteKind>;
class KindNames {
public:
    template <typename T>
    static std::string GetName(int) {
        // Any type other than MemoryKind is named Sqlite, so a third kind needs a branch of its
        // own.
        return std::is_same_v<T, MemoryKind> ? "Memory" : "Sqlite";
    }
};
TYPED_TEST_SUITE(PreferenceStoreTest, Kinds, KindNames);

TYPED_TEST(PreferenceStoreTest, EveryUnitRoundTrips) {
    ASSERT_NE(this->store, nullptr);
    const auto entries = ScrambledEntries();
    // All entries are written before the first is read, so two keys that a store confuses show up
    // as a wrong value.
    for (const Entry& e : entries)
        this->store->SetString(e.Key, e.Value);
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.Name);
        EXPECT_TRUE(this->store->HasKey(e.Key));
        EXPECT_EQ(this->store->GetString(e.Key), e.Value);
    }
}

TYPED_TEST(PreferenceStoreTest, AbsentIsNotEmpty) {
    PreferenceStore& s = *this->store;
    EXPECT_FALSE(s.HasKey(u"k"));
    EXPECT_EQ(s.GetString(u"k"), std::nullopt);
    s.SetString(u"k", u"");
    EXPECT_TRUE(s.HasKey(u"k"));
    EXPECT_EQ(s.GetString(u"k"), std::u16string());
}

TYPED_TEST(PreferenceStoreTest, SetReplacesTheValue) {
    PreferenceStore& s = *this->store;
    s.SetString(u"coins", u"a much longer first value");
    s.SetString(u"coins", u"7");
    EXPECT_EQ(s.GetString(u"coins"), u"7");
}

TYPED_TEST(PreferenceStoreTest, DeleteKeyRemovesOnlyThatKey) {
    using namespace std::string_literals;
    PreferenceStore& s = *this->store;
    s.SetString(u"a", u"1");
    // The s suffix keeps the NUL in the key; a plain literal would end at it and become the key
    // "a".
    s.SetString(u"a\0"s, u"2");
    s.SetString(u"b", u"3");
    s.DeleteKey(u"a\0"s);
    // Deleting an absent key must change nothing and log no error, which TearDown checks.
    s.DeleteKey(u"never set");
    EXPECT_FALSE(s.HasKey(u"a\0"s));
    EXPECT_EQ(s.GetString(u"a"), u"1");
    EXPECT_EQ(s.GetString(u"b"), u"3");
    s.SetString(u"a\0"s, u"back");
    EXPECT_EQ(s.GetString(u"a\0"s), u"back");
}

TYPED_TEST(PreferenceStoreTest, DeleteAllEmptiesTheStore) {
    PreferenceStore& s = *this->store;
    for (const Entry& e : ScrambledEntries())
        s.SetString(e.Key, e.Value);
    s.DeleteAll();
    for (const Entry& e : ScrambledEntries())
        EXPECT_FALSE(s.HasKey(e.Key)) << e.Name;
    s.SetString(u"after", u"works");
    EXPECT_EQ(s.GetString(u"after"), u"works");
}

}  // namespace

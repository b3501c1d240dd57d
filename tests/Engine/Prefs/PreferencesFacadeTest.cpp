/*
 * Checks the static Preferences calls, whose state belongs to the process and outlives a test, so
 * the fixture resets it before and after each one. After a reset, values live in memory until
 * OpenPersistent attaches a file in the given folder. If that fails, the calls go on working in
 * memory. The UTF-8 and UTF-16 overloads must reach the same entries, also when the text cannot be
 * converted exactly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "Engine/Prefs/Preferences.h"
#include "PrefsTestSupport.h"

using namespace Engine;
using namespace PrefsTest;
using ::testing::HasSubstr;

namespace {

class PreferencesFacadeTest : public ::testing::Test {
protected:
    PreferencesFacadeTest() { Preferences::Reset(); }
    ~PreferencesFacadeTest() override { Preferences::Reset(); }

    LogCapture log;
};

TEST_F(PreferencesFacadeTest, StartsInMemoryAndResetForgets) {
    EXPECT_FALSE(Preferences::IsPersistent());
    Preferences::SetString(u"k", u"v");
    EXPECT_EQ(Preferences::GetString(u"k"), u"v");
    Preferences::Reset();
    EXPECT_FALSE(Preferences::HasKey(u"k"));
}

TEST_F(PreferencesFacadeTest, FallbackOnlyWhenAbsent) {
    EXPECT_EQ(Preferences::GetString(u"k", u"fallback"), u"fallback");
    EXPECT_EQ(Preferences::GetString("k", "fallback"), "fallback");
    Preferences::SetString(u"k", u"");
    EXPECT_EQ(Preferences::GetString(u"k", u"fallback"), u"");
    EXPECT_EQ(Preferences::GetString("k", "fallback"), "");
}

TEST_F(PreferencesFacadeTest, Utf8OverloadsMeetTheSameUnits) {
    Preferences::SetString("ключ", "värde \xF0\x9F\x98\x80");
    EXPECT_EQ(Preferences::GetString(u"ключ"), u"värde \U0001F600");
    EXPECT_TRUE(Preferences::HasKey("ключ"));

    // A lone surrogate has no UTF-8 form, so it reads back as U+FFFD, the bytes EF BF BD. The
    // expected literal is split because "b" would otherwise count as a further hex digit of \xBD.
    Preferences::SetString(u"scrambled", PrefsTest::Units({u'a', 0xD800, u'b'}));
    EXPECT_EQ(Preferences::GetString("scrambled"),
              "a\xEF\xBF\xBD"
              "b");

    // FF never occurs in UTF-8 and C3 lacks its second byte, so each turns into one U+FFFD.
    // Converting the same bad key again gives the same entry, which is why DeleteKey finds it.
    Preferences::SetString("bad\xFF", "x\xC3");
    EXPECT_EQ(Preferences::GetString(u"bad\uFFFD"), u"x\uFFFD");
    Preferences::DeleteKey("bad\xFF");
    EXPECT_FALSE(Preferences::HasKey(u"bad\uFFFD"));
}

TEST_F(PreferencesFacadeTest, PersistentStoreKeepsValuesAcrossRuns) {
    TempFolder folder;
    ASSERT_TRUE(Preferences::OpenPersistent(folder.Path()));
    EXPECT_TRUE(Preferences::IsPersistent());
    Preferences::SetString("level", "12");
    // Opening again (as a second start of the game would) sees the same file.
    ASSERT_TRUE(Preferences::OpenPersistent(folder.Path()));
    EXPECT_EQ(Preferences::GetString("level"), "12");
    // Reset lets go of the file without clearing it: the key is absent in memory and back after
    // the next open.
    Preferences::Reset();
    EXPECT_FALSE(Preferences::HasKey("level"));
    ASSERT_TRUE(Preferences::OpenPersistent(folder.Path()));
    EXPECT_EQ(Preferences::GetString("level"), "12");
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "preferences.db"));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(PreferencesFacadeTest, UnusableFolderFallsBackToMemory) {
    TempFolder folder;
    // A plain file now has the folder's name, so no "prefs" folder can be created below it.
    std::ofstream(folder.Path()) << "a file where the folder should be";
    EXPECT_FALSE(Preferences::OpenPersistent(folder / "prefs"));
    EXPECT_FALSE(Preferences::IsPersistent());
    Preferences::SetString("coins", "5");
    EXPECT_EQ(Preferences::GetString("coins"), "5");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr((folder / "prefs").string()));
    std::filesystem::remove(folder.Path());
}

}  // namespace

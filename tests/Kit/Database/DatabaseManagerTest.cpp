/*
 * Checks how DatabaseManager turns typed values into text, scrambles both key and text with
 * Utility::Encrypt, and keeps them in Preferences. Two fixture helpers go round the typed calls:
 * StoredPlain shows what a write left behind, and StorePlain plants text for a later read to
 * parse. Encrypt undoes itself when applied again with the same key, which is why both helpers can
 * use it. Numbers are written and parsed by the current Engine::Culture, so the same stored text
 * can read differently after a culture change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Engine/Prefs/Preferences.h"
#include "Engine/Prefs/Utf16.h"
#include "Kit/Database/DatabaseManager.h"
#include "Kit/KitTestSupport.h"
#include "Kit/Utility/Utility.h"

using Engine::LogLevel;
using Engine::Preferences;
using ZarnKit::Database::DatabaseManager;
using ZarnKit::Database::kBuiltInEncryptionKey;

namespace {

class DatabaseManagerTest : public KitTest::KitTest {
protected:
    // The plain text stored under key, unscrambled by hand.
    static std::u16string StoredPlain(std::string_view key) {
        // Worked out with Encrypt rather than DatabaseManager::StoredKey, so the helper also
        // checks how stored keys are derived.
        const std::u16string storedKey =
            ZarnKit::Utility::Encrypt(Engine::Utf8ToUtf16(key), kBuiltInEncryptionKey);
        // An EXPECT is needed here because the ASSERT macros return without a value and so cannot
        // be used in a function that returns a string.
        EXPECT_TRUE(Preferences::HasKey(storedKey)) << key;
        return ZarnKit::Utility::Encrypt(Preferences::GetString(storedKey, u""),
                                         kBuiltInEncryptionKey);
    }
    // Stores plain text under key as the store would, bypassing the typed writes.
    static void StorePlain(std::string_view key, std::u16string_view text) {
        Preferences::SetString(DatabaseManager::StoredKey(key),
                               ZarnKit::Utility::Encrypt(text, kBuiltInEncryptionKey));
    }
};

}  // namespace

TEST_F(DatabaseManagerTest, TheBuiltInKeyComesFromTheSettings) {
    // The installed settings carry the built-in value: data stored by earlier runs stays readable.
    EXPECT_EQ(Engine::Settings::GetInt("EncyptionStringKey", 0), kBuiltInEncryptionKey);
    EXPECT_EQ(DatabaseManager::EncyptionStringKey(), kBuiltInEncryptionKey);
    Engine::Settings::Set("EncyptionStringKey", 77);
    EXPECT_EQ(DatabaseManager::EncyptionStringKey(), kBuiltInEncryptionKey);  // read once
    DatabaseManager::Reset();
    // Reset drops the remembered key, so the next call goes back to the settings and finds 77.
    EXPECT_EQ(DatabaseManager::EncyptionStringKey(), 77);
}

TEST_F(DatabaseManagerTest, KeysAndValuesAreStoredScrambled) {
    DatabaseManager::SetString("Level", "seven");
    const std::u16string storedKey = DatabaseManager::StoredKey("Level");
    EXPECT_EQ(storedKey, ZarnKit::Utility::Encrypt(u"Level", kBuiltInEncryptionKey));
    EXPECT_FALSE(Preferences::HasKey(u"Level"));
    EXPECT_EQ(Preferences::GetString(storedKey, u""),
              ZarnKit::Utility::Encrypt(u"seven", kBuiltInEncryptionKey));
    // Keys differing in one character map to stored keys differing in that position only.
    const std::u16string a = DatabaseManager::StoredKey("HIGHSCORE_LEVEL_1");
    const std::u16string b = DatabaseManager::StoredKey("HIGHSCORE_LEVEL_2");
    ASSERT_EQ(a.size(), b.size());
    // The two names are 17 characters long and differ only in the last, so positions 0 to 15 must
    // match and position 16 must not.
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i] == b[i], i != a.size() - 1);
}

TEST_F(DatabaseManagerTest, IntsRoundTripAndMissingKeysGiveTheDefault) {
    EXPECT_EQ(DatabaseManager::GetInt("k", 7), 7);
    DatabaseManager::SetInt("k", -3);
    EXPECT_EQ(StoredPlain("k"), u"-3");
    EXPECT_EQ(DatabaseManager::GetInt("k", 7), -3);
    // The minimum int has no positive counterpart, so a parser that reads the digits first and
    // negates afterwards would overflow on it.
    for (int v : {0, 1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        DatabaseManager::SetInt("k", v);
        EXPECT_EQ(DatabaseManager::GetInt("k", 7), v);
    }
    StorePlain("empty", u"");
    // For a number, stored empty text counts as no value and gives the default; GetString instead
    // returns an empty stored value as it is.
    EXPECT_EQ(DatabaseManager::GetInt("empty", 5), 5);
}

TEST_F(DatabaseManagerTest, BoolsAreTheIntsOneAndZero) {
    DatabaseManager::SetBool("flag", true);
    EXPECT_EQ(StoredPlain("flag"), u"1");
    EXPECT_TRUE(DatabaseManager::GetBool("flag", false));
    DatabaseManager::SetBool("flag", false);
    EXPECT_EQ(StoredPlain("flag"), u"0");
    DatabaseManager::SetInt("two", 2);
    // Only 1 reads as true. A stored 2 gives false even with a default of true, because the
    // default is for keys without a usable value.
    EXPECT_FALSE(DatabaseManager::GetBool("two", true));
    EXPECT_TRUE(DatabaseManager::GetBool("missing", true));
    EXPECT_FALSE(DatabaseManager::GetBool("missing", false));
}

TEST_F(DatabaseManagerTest, StringsKeepEmptyValuesAndAnyText) {
    DatabaseManager::SetString("empty", "");
    EXPECT_EQ(DatabaseManager::GetString("empty", "default"), "");
    EXPECT_EQ(DatabaseManager::GetString("missing", "déjà vu"), "déjà vu");
    // The explicit length of 6 keeps the NUL and the two characters after it; built from the
    // literal alone, the string would end at "nul".
    const std::string texts[] = {"plain", "ünïcödé ✓", "\U0001F600 pair", std::string("nul\0in", 6),
                                 "{\"json\": [1, 2]}"};
    for (const std::string& text : texts) {
        DatabaseManager::SetString("s", text);
        EXPECT_EQ(DatabaseManager::GetString("s", ""), text);
    }
    // A key or value that scrambles to surrogates or NUL survives the store.
    const char16_t unit = char16_t(0xD800 ^ kBuiltInEncryptionKey);
    // The unit is chosen so that scrambling turns it into 0xD800, a high surrogate with no partner
    // and so not valid UTF-16 by itself. Using it as both key and value covers both paths.
    const std::string awkward = Engine::Utf16ToUtf8(std::u16string(1, unit));
    DatabaseManager::SetString(awkward, awkward);
    EXPECT_EQ(DatabaseManager::GetString(awkward, "x"), awkward);
}

TEST_F(DatabaseManagerTest, FloatsAndDoublesRoundTripInTheCurrentCulture) {
    DatabaseManager::SetFloat("f", 1.5f);
    EXPECT_EQ(StoredPlain("f"), u"1.5");
    Engine::Culture::SetCurrent(Engine::Culture::DecimalComma());
    DatabaseManager::SetFloat("f", 1.5f);
    EXPECT_EQ(StoredPlain("f"), u"1,5");
    EXPECT_EQ(DatabaseManager::GetFloat("f", 0.f), 1.5f);
    // 0.1 has no exact binary form and 5e-324 is the smallest positive double, so the text must
    // carry enough digits to restore the very same value.
    for (double v : {0.1, 150.0, -2.25, 1e300, 5e-324, 123456789.125}) {
        DatabaseManager::SetDouble("d", v);
        EXPECT_EQ(DatabaseManager::GetDouble("d", 0.0), v);
    }
    // These include the largest float, the smallest negative step from zero, and 2^24, beyond
    // which floats no longer hold every integer.
    for (float v : {0.1f, 3.4028235e38f, -1e-45f, 16777216.f}) {
        DatabaseManager::SetFloat("f", v);
        EXPECT_EQ(DatabaseManager::GetFloat("f", 0.f), v);
    }
    DatabaseManager::SetDouble("d", 150.0);
    EXPECT_EQ(StoredPlain("d"), u"150");
    // Written with a comma, read where the point is the decimal separator: the comma groups.
    Engine::Culture::Reset();
    DatabaseManager::SetFloat("f", 1.5f);
    EXPECT_EQ(DatabaseManager::GetFloat("f", 0.f), 1.5f);
    // The stored text is still "1.5" from the write above. Under this culture the point is a group
    // separator and is skipped, so the digits read as 15.
    Engine::Culture::SetCurrent(Engine::Culture::DecimalComma());
    EXPECT_EQ(DatabaseManager::GetFloat("f", 0.f), 15.f);
}

TEST_F(DatabaseManagerTest, MalformedStoredNumbersGiveTheDefaultAndOneWarning) {
    struct Case {
        const char* key;
        std::u16string text;
    };
    // "1.5" would be a fine double but is not an int, and the last text is a lone surrogate, which
    // is not valid UTF-16.
    const Case cases[] = {{"Coins", u"12abc"}, {"Gems", u"1.5"}, {"Level", u"\xD800"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        StorePlain(c.key, c.text);
        // Earlier warnings are dropped so that the count below covers this one read.
        log.Lines.clear();
        EXPECT_EQ(DatabaseManager::GetInt(c.key, 42), 42);
        const auto warnings = log.At(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(std::string("'") + c.key + "'"), std::string::npos)
            << warnings[0];
        EXPECT_EQ(StoredPlain(c.key), c.text);  // left as it was
    }
    StorePlain("d", u"not a number");
    log.Lines.clear();
    EXPECT_EQ(DatabaseManager::GetDouble("d", 2.5), 2.5);
    EXPECT_EQ(DatabaseManager::GetFloat("d", 1.f), 1.f);
    EXPECT_FALSE(DatabaseManager::GetBool("d", false));
    // Three failed reads of one key give three warnings, so a key that has been reported once is
    // reported again.
    EXPECT_EQ(log.At(LogLevel::Warning).size(), 3u);
}

// A device set to a locale that writes numbers with a decimal comma, on the real program: the built
// gulpa plays headless in a child process under LC_ALL=de_DE.UTF-8 and under "C". The attempts
// play the same (meta file, JSON assets and settings read alike), the preferences each run
// writes are the same bytes, each locale carries on the other's progress alike, and the command
// line reads its numbers the same way.
#include <gtest/gtest.h>

#include <langinfo.h>
#include <locale.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "App/GulpaChild.h"
#include "Game/GameTestSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kCommaLocale = "de_DE.UTF-8";

// Whether the locale is installed and really writes a decimal comma.
bool CommaLocaleInstalled() {
    const locale_t locale = newlocale(LC_ALL_MASK, kCommaLocale, static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0))
        return false;
    const bool comma = std::string(nl_langinfo_l(RADIXCHAR, locale)) == ",";
    freelocale(locale);
    return comma;
}

// LC_ALL for the children started while it lives.
class LocaleForChildren {
public:
    explicit LocaleForChildren(const char* name) {
        if (const char* old = std::getenv("LC_ALL"))
            _old = old;
        setenv("LC_ALL", name, 1);
    }
    ~LocaleForChildren() {
        if (_old)
            setenv("LC_ALL", _old->c_str(), 1);
        else
            unsetenv("LC_ALL");
    }
    LocaleForChildren(const LocaleForChildren&) = delete;
    LocaleForChildren& operator=(const LocaleForChildren&) = delete;

private:
    std::optional<std::string> _old;
};

// Every stored key and value, as bytes in hexadecimal.
std::map<std::string, std::string> StoredPreferences(const fs::path& dataDir) {
    std::map<std::string, std::string> stored;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((dataDir / "preferences.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT hex(key), hex(value) FROM preferences", -1, &st,
                               nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                stored[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                    reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return stored;
}

// The attempts as reported, without the wall-clock duration.
std::vector<nlohmann::json> Attempts(const AppTest::ChildRun& run) {
    std::vector<nlohmann::json> attempts = run.Lines;
    for (nlohmann::json& a : attempts)
        a.erase("wall_ms");
    return attempts;
}

class DecimalCommaLocaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!CommaLocaleInstalled())
            GTEST_SKIP() << "the locale " << kCommaLocale
                         << " is not installed (scripts/install-deps installs locales-all)";
    }

    AppTest::ChildRun Play(const char* locale, const fs::path& dataDir, int attempts) {
        const LocaleForChildren set(locale);
        return AppTest::RunGulpa({"--headless", "--data-dir", dataDir.string(), "--autoplay",
                                  std::to_string(attempts), "--json", "--seed", "7"},
                                 folder.Path() / "stderr.txt", std::chrono::seconds(120));
    }

    GameTest::TempFolder folder;
};

TEST_F(DecimalCommaLocaleTest, PlayAndPreferencesAreTheSameUnderEitherLocale) {
    const fs::path comma = folder.Path() / "comma", plain = folder.Path() / "plain";
    const auto commaRun = Play(kCommaLocale, comma, 3);
    const auto plainRun = Play("C", plain, 3);
    ASSERT_TRUE(commaRun.ExitedCleanly()) << commaRun.Stderr;
    ASSERT_TRUE(plainRun.ExitedCleanly()) << plainRun.Stderr;
    ASSERT_EQ(commaRun.Lines.size(), 3u);
    EXPECT_EQ(Attempts(commaRun), Attempts(plainRun));
    const auto stored = StoredPreferences(comma);
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(stored, StoredPreferences(plain));

    // Each locale goes on from what the other wrote, and both arrive at the same place.
    const auto plainOnComma = Play("C", comma, 2);
    const auto commaOnPlain = Play(kCommaLocale, plain, 2);
    ASSERT_TRUE(plainOnComma.ExitedCleanly()) << plainOnComma.Stderr;
    ASSERT_TRUE(commaOnPlain.ExitedCleanly()) << commaOnPlain.Stderr;
    ASSERT_EQ(plainOnComma.Lines.size(), 2u);
    EXPECT_EQ(plainOnComma.Lines.front().value("level", -1),
              commaRun.Lines.back().value("level", -1) +
                  (commaRun.Lines.back().value("advanced", false) ? 1 : 0))
        << "the progress written under the comma locale was read back";
    EXPECT_EQ(Attempts(plainOnComma), Attempts(commaOnPlain));
    EXPECT_EQ(StoredPreferences(comma), StoredPreferences(plain));
}

TEST_F(DecimalCommaLocaleTest, TheCommandLineReadsNumbersTheSameUnderEitherLocale) {
    for (const char* locale : {kCommaLocale, "C"}) {
        SCOPED_TRACE(locale);
        const LocaleForChildren set(locale);
        const auto point = AppTest::RunGulpa({"--headless", "--seconds", "2.5"},
                                             folder.Path() / "point.txt", std::chrono::seconds(60));
        EXPECT_TRUE(point.ExitedCleanly()) << point.Stderr;
        const auto commaNumber =
            AppTest::RunGulpa({"--headless", "--seconds", "2,5"}, folder.Path() / "comma.txt",
                              std::chrono::seconds(60));
        EXPECT_FALSE(commaNumber.ExitedCleanly());
        EXPECT_EQ(commaNumber.Stderr, "gulpa: --seconds: \"2,5\" is not a number\n");
    }
}

}  // namespace

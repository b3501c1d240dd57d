#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Engine/Log/Debug.h"
#include "Engine/Random/Random.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/Settings.h"

using namespace Engine;

namespace {

// A private assets folder, and every error line logged while the test runs.
class ResourcesTest : public ::testing::Test {
protected:
    ResourcesTest() {
        std::filesystem::create_directories(_root / "Files");
        Resources::SetRoot(_root);
        Debug::SetSink([this](LogLevel, std::string_view m) { Logged.emplace_back(m); });
    }
    ~ResourcesTest() override {
        Debug::Reset();
        Resources::Reset();
        Settings::Reset();
        std::filesystem::remove_all(_root);
    }
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(_root / path) << text;
    }

    std::filesystem::path _root =
        std::filesystem::temp_directory_path() / ("gulpa-assets-" + std::to_string(::getpid()));
    std::vector<std::string> Logged;
};

TEST_F(ResourcesTest, PathsMayLeaveOutTheExtension) {
    Write("Files/MetaSheet.csv", "a,b\n");
    EXPECT_EQ(Resources::LoadText("Files/MetaSheet"), "a,b\n");
    EXPECT_EQ(Resources::LoadText("Files/MetaSheet.csv"), "a,b\n");
    EXPECT_EQ(Resources::LoadText("Files/Missing"), std::nullopt);
}

TEST_F(ResourcesTest, PathsCannotLeaveTheAssetsFolder) {
    EXPECT_EQ(Resources::Resolve("../outside"), std::nullopt);
    EXPECT_EQ(Resources::Resolve("/etc/passwd"), std::nullopt);
}

TEST_F(ResourcesTest, BadJsonNamesFileLineAndColumn) {
    Write("broken.json", "{\n  \"a\": 1,\n  \"b\": ]\n}");
    EXPECT_EQ(Resources::LoadJson("broken"), std::nullopt);
    ASSERT_EQ(Logged.size(), 1u);
    EXPECT_NE(Logged[0].find("broken.json:3:8"), std::string::npos) << Logged[0];
}

// Text that nlohmann rejects in the middle of parsing, not only bad syntax: a number too large
// for a double once escaped LoadJson and the settings reader as an exception and ended the game.
struct BadJsonCase {
    const char* Name;
    const char* Text;
    const char* Place;  // file:line:column in the error
};

class ResourcesBadJsonTest : public ResourcesTest,
                             public ::testing::WithParamInterface<BadJsonCase> {};

TEST_P(ResourcesBadJsonTest, IsRefusedWithOneErrorNamingWhere) {
    Write("bad.json", GetParam().Text);
    EXPECT_EQ(Resources::LoadJson("bad"), std::nullopt);
    EXPECT_FALSE(Settings::LoadOverrideFile(_root / "bad.json"));
    ASSERT_EQ(Logged.size(), 2u);
    for (const auto& line : Logged)
        EXPECT_NE(line.find(GetParam().Place), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ResourcesBadJsonTest,
    ::testing::Values(BadJsonCase{"Syntax", "{\"a\": ]}", "bad.json:1:7"},
                      BadJsonCase{"HugeNumber", "{\"a\": 1,\n \"b\": 1e999}", "bad.json:2:"},
                      BadJsonCase{"HugeNegativeInArray", "[0,\n[-1e400]]", "bad.json:2:"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ResourcesTest, SettingsLayerOverridesAndFallBackOnWrongTypes) {
    Write("settings.json", R"({"Fill": 0.5, "Name": "built-in", "Count": 3})");
    Settings::Reset();
    EXPECT_DOUBLE_EQ(Settings::GetDouble("Fill", 1.0), 0.5);
    EXPECT_EQ(Settings::GetInt("Missing", 7), 7);
    EXPECT_EQ(Settings::GetInt("Name", 9), 9);  // wrong type: fallback and a warning
    EXPECT_EQ(Logged.size(), 1u);

    Write("override.json", R"({"Count": 4})");
    EXPECT_TRUE(Settings::LoadOverrideFile(_root / "override.json"));
    Settings::Set("Name", "command line");
    EXPECT_EQ(Settings::GetInt("Count", 0), 4);
    EXPECT_EQ(Settings::GetString("Name", ""), "command line");

    Write("bad.json", "[1, 2]");
    EXPECT_FALSE(Settings::LoadOverrideFile(_root / "bad.json"));
    EXPECT_FALSE(Settings::LoadOverrideFile(_root / "absent.json"));
    EXPECT_EQ(Settings::GetInt("Count", 0), 4);  // a refused file changes nothing
    Settings::Reset();
    EXPECT_EQ(Settings::GetInt("Count", 0), 3);
}

// A typo in a settings file must not pass silently: each key that no setting has is named once.
// A key may refine a setting by one more name (a per-kind value).
TEST_F(ResourcesTest, SettingsFileKeysThatNoSettingHasAreNamed) {
    Write("settings.json", R"({"Fill": 0.5, "Ads.Fill": 0.8})");
    Settings::Reset();
    Write("override.json",
          R"({"Fill": 0.7, "Fil": 1, "Ads.Fill.Rewarded": 0.2, "Ads.Fill.Rewarded.x": 1})");
    Logged.clear();
    EXPECT_TRUE(Settings::LoadOverrideFile(_root / "override.json"));
    ASSERT_EQ(Logged.size(), 2u);
    for (const char* key : {"'Fil'", "'Ads.Fill.Rewarded.x'"})
        EXPECT_EQ(std::count_if(Logged.begin(), Logged.end(),
                                [key](const std::string& line) {
                                    return line.find("override.json: no setting is named " +
                                                     std::string(key)) != std::string::npos;
                                }),
                  1)
            << key;
    EXPECT_DOUBLE_EQ(Settings::GetDouble("Fill", 0.0), 0.7);
    EXPECT_DOUBLE_EQ(Settings::GetDouble("Ads.Fill.Rewarded", 0.0), 0.2);
    // Values set in code are not a file's typos.
    Settings::Set("Other", 1);
    EXPECT_EQ(Logged.size(), 2u);
}

// A wrong-typed value is reported the first time it is read, and again only once it changed.
TEST_F(ResourcesTest, AWrongTypeIsReportedOncePerValue) {
    Write("settings.json", R"({"Count": "three"})");
    Settings::Reset();
    for (int read = 0; read < 3; ++read)
        EXPECT_EQ(Settings::GetInt("Count", 9), 9);
    EXPECT_EQ(Settings::GetDouble("Count", 9.0), 9.0);  // another reader of the same value
    ASSERT_EQ(Logged.size(), 1u);
    EXPECT_NE(Logged[0].find("Setting 'Count': expected an integer, found string"),
              std::string::npos)
        << Logged[0];

    Settings::Set("Count", "four");
    EXPECT_EQ(Settings::GetInt("Count", 9), 9);
    EXPECT_EQ(Logged.size(), 2u);
    Write("override.json", R"({"Count": true})");
    EXPECT_TRUE(Settings::LoadOverrideFile(_root / "override.json"));
    EXPECT_EQ(Settings::GetInt("Count", 9), 9);
    EXPECT_EQ(Logged.size(), 3u);
    Settings::Reset();
    EXPECT_EQ(Settings::GetInt("Count", 9), 9);
    EXPECT_EQ(Logged.size(), 4u);
}

// The program ends on a settings file it was given but cannot use; the reason is one line that
// names the file, and nothing is logged for the caller to repeat.
TEST_F(ResourcesTest, ARefusedSettingsFileSaysWhy) {
    std::filesystem::create_directories(_root / "folder.json");
    Write("list.json", "[1, 2]");
    Write("broken.json", "{\n  \"a\": ]\n}");
    Write("empty.json", "");
    const struct {
        const char* File;
        const char* Why;
    } cases[] = {
        {"absent.json", "absent.json: settings file could not be read (No such file or directory)"},
        {"folder.json", "folder.json: is a folder, not a settings file"},
        {"list.json", "list.json:1:1: expected a JSON object of settings"},
        {"broken.json", "broken.json:2:8: expected a JSON object of settings"},
        {"empty.json", "empty.json:1:1: expected a JSON object of settings"},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_FALSE(Settings::LoadOverrideFile(_root / c.File, problem)) << c.File;
        EXPECT_EQ(problem,
                  (_root / c.File).string() + std::string(c.Why).substr(std::string(c.File).size()))
            << c.File;
    }
    EXPECT_TRUE(Logged.empty()) << Logged.front();
}

TEST(RandomTest, SeedMakesTheSequenceRepeatableAndRangesHold) {
    auto draw = [] {
        std::vector<float> values;
        for (int i = 0; i < 50; ++i)
            values.push_back(Random::Range(-0.3f, 0.3f));
        return values;
    };
    Random::InitState(42);
    const auto first = draw();
    Random::InitState(42);
    EXPECT_EQ(draw(), first);
    for (float v : first) {
        EXPECT_GE(v, -0.3f);
        EXPECT_LE(v, 0.3f);
    }
    for (int i = 0; i < 200; ++i) {
        const int n = Random::Range(2, 5);
        EXPECT_TRUE(n >= 2 && n < 5);
    }
    EXPECT_EQ(Random::Range(3, 3), 3);
}

}  // namespace

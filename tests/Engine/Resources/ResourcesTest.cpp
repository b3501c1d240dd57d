#include <gtest/gtest.h>

#include <unistd.h>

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
    void Write(const std::string& path, const std::string& text) { std::ofstream(_root / path) << text; }

    std::filesystem::path _root = std::filesystem::temp_directory_path() /
                                  ("gulpa-assets-" + std::to_string(::getpid()));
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

TEST(RandomTest, SeedMakesTheSequenceRepeatableAndRangesHold) {
    auto draw = [] {
        std::vector<float> values;
        for (int i = 0; i < 50; ++i) values.push_back(Random::Range(-0.3f, 0.3f));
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

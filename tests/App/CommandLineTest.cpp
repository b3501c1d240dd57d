#include <gtest/gtest.h>

#include <vector>

#include "App/CommandLine.h"

using namespace Gulpa::App;

namespace {

ParseResult Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "gulpa");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLineTest, DefaultsWithoutArguments) {
    const ParseResult r = Parse({});
    EXPECT_FALSE(r.ExitCode);
    EXPECT_FALSE(r.Parsed.Headless);
    EXPECT_FALSE(r.Parsed.DataDir);
    EXPECT_FALSE(r.Parsed.Seed);
    EXPECT_EQ(r.Parsed.LogLevel, Engine::LogLevel::Log);
}

TEST(CommandLineTest, ReadsEveryOption) {
    const ParseResult r =
        Parse({"--headless", "--data-dir", "/tmp/g", "--seed", "7", "--log-level", "Warning", "--seconds", "2.5"});
    ASSERT_FALSE(r.ExitCode);
    EXPECT_TRUE(r.Parsed.Headless);
    EXPECT_EQ(r.Parsed.DataDir, std::filesystem::path("/tmp/g"));
    EXPECT_EQ(r.Parsed.Seed, 7u);
    EXPECT_EQ(r.Parsed.LogLevel, Engine::LogLevel::Warning);
    EXPECT_DOUBLE_EQ(r.Parsed.Seconds, 2.5);
}

TEST(CommandLineTest, HelpAndBadArgumentsEndTheProgram) {
    EXPECT_EQ(Parse({"--help"}).ExitCode, 0);
    const struct {
        std::vector<const char*> Args;
    } bad[] = {{{"--seed", "minus"}}, {{"--log-level", "loud"}}, {{"--seconds", "-1"}},
               {{"--no-such-option"}}, {{"--ads", "other"}}, {{"--settings", "/no/such/file.json"}}};
    for (const auto& c : bad) {
        testing::internal::CaptureStderr();
        const ParseResult r = Parse(c.Args);
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(r.ExitCode) << c.Args[0];
        EXPECT_NE(*r.ExitCode, 0) << c.Args[0];
    }
}

}  // namespace

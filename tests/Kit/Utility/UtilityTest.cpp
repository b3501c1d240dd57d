/*
 * Checks the ZarnKit helpers that turn text into values and back, merge dictionaries, build a path
 * and read the device's memory. Most tests push a table of inputs through one helper and compare
 * each answer with the expected one. Some answers depend on state shared by the whole process,
 * such as the culture, the data directory or device overrides, so those tests set that state just
 * before the call. The last test runs a delayed action as a routine on a component and moves game
 * time forward to see when it fires.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/WorldFixture.h"
#include "Kit/KitTestSupport.h"
#include "Kit/Types/OrderedMap.h"
#include "Kit/Utility/ActionHelper.h"
#include "Kit/Utility/RamInfo.h"
#include "Kit/Utility/Utility.h"

using Engine::LogLevel;
using ZarnKit::Utility;

namespace {

class UtilityTest : public KitTest::KitTest {};

}  // namespace

TEST_F(UtilityTest, MetricPrefixNotation) {
    // A suffix starts at 900 of a unit, so 900 gives 0.9k and 999999 gives 0.9M. Scaled values are
    // cut to one decimal (1999 gives 1.9k), while values below 900 are rounded (899.99 gives
    // 900.0). Negative numbers keep their full size without a suffix.
    const std::vector<std::pair<float, std::string>> cases = {
        {0.f, "0"},          {899.f, "899"},   {900.f, "0.9k"},    {1000.f, "1k"},
        {1234.f, "1.2k"},    {1999.f, "1.9k"}, {15000.f, "15k"},   {999999.f, "0.9M"},
        {1500000.f, "1.5M"}, {12.5f, "12.5"},  {-5000.f, "-5000"}, {899.99f, "900.0"},
        {2.5e9f, "2.5B"},    {1.0e12f, "1T"},  {1.0e15f, "1aa"},   {3.4e38f, "340ah"},
        {0.05f, "0.1"},      {0.25f, "0.2"},   {-12.75f, "-12.8"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(Utility::ConvertToMetricPrefixNotation(value), text);
    }
}

TEST_F(UtilityTest, MetricPrefixNotationUsesTheCurrentCultureAndStopsAtTheLastSuffix) {
    Engine::Culture::SetCurrent(Engine::Culture::DecimalComma());
    EXPECT_EQ(Utility::ConvertToMetricPrefixNotation(1234.f), "1,2k");
    EXPECT_EQ(Utility::ConvertToMetricPrefixNotation(12.5f), "12,5");
    // The culture is shared by the process, so the decimal comma would stay in force for later
    // calls.
    Engine::Culture::Reset();
    // An endless value runs out of suffixes; it ends on the last one instead of past the table.
    EXPECT_EQ(Utility::ConvertToMetricPrefixNotation(INFINITY), "Infinitybz");
}

TEST_F(UtilityTest, MetricSuffixTable) {
    // From step 5 on the suffix is a pair of letters counted in base 26: step 31 is 5 + 26 and
    // gives "ba", step 56 is 5 + 26 + 25 and gives "bz", the last one. Steps outside the table
    // give an empty text.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, ""},   {1, "k"},   {2, "M"},   {3, "B"},   {4, "T"}, {5, "aa"},
        {6, "ab"}, {30, "az"}, {31, "ba"}, {56, "bz"}, {57, ""}, {-1, ""}};
    for (const auto& [steps, suffix] : cases)
        EXPECT_EQ(Utility::MetricSuffix(steps), suffix);
}

TEST_F(UtilityTest, LenientIntegerParsing) {
    struct Case {
        std::string text;
        std::optional<int> value;
    };
    // Only the part before the first point counts, so "12.7.1" gives 12. A lone sign "-" reads as
    // 0, but ".5" has no digits before its point and fails. 2147483648 is one more than an int can
    // hold.
    const std::vector<Case> cases = {
        {"", 0},
        {"-", 0},
        {"7", 7},
        {"7.9", 7},
        {"-3", -3},
        {"-3.7", -3},
        {"12.7.1", 12},
        {" 42 ", 42},
        {"+5", 5},
        {"2147483647", 2147483647},
        {".5", std::nullopt},
        {"-.5", std::nullopt},
        {"abc", std::nullopt},
        {"2147483648", std::nullopt},
        {"1,000", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        EXPECT_EQ(Utility::TryToInt(c.text), c.value);
        // ToInt turns a failed parse into 0, so its caller cannot tell "abc" from "0".
        EXPECT_EQ(Utility::ToInt(c.text), c.value.value_or(0));
    }
}

TEST_F(UtilityTest, LenientFloatParsingIsInvariantOnEveryDevice) {
    struct Case {
        std::string text;
        std::optional<float> value;
    };
    // Commas are dropped as group separators wherever they stand, so "0,25" becomes 025, which is
    // 25. A second point or sign makes the parse fail.
    const std::vector<Case> cases = {
        {"", 0.f},
        {"-", 0.f},
        {"0.25", 0.25f},
        {"-1.5", -1.5f},
        {"20", 20.f},
        {" 3.5\t", 3.5f},
        {"1e3", 1000.f},
        {"1,000.5", 1000.5f},
        {".5", 0.5f},
        {"5.", 5.f},
        {"0,25", 25.f},
        {"x", std::nullopt},
        {"1.2.3", std::nullopt},
        {"--1", std::nullopt},
    };
    // Each case runs under both cultures, since a decimal comma in the current culture must not
    // change the result.
    for (const auto* culture : {&Engine::Culture::Invariant(), &Engine::Culture::DecimalComma()}) {
        Engine::Culture::SetCurrent(*culture);
        for (const Case& c : cases) {
            SCOPED_TRACE(culture->Name() + " \"" + c.text + "\"");
            EXPECT_EQ(Utility::TryToFloat(c.text), c.value);
        }
    }
}

TEST_F(UtilityTest, BoolParsing) {
    // Case and surrounding white space are ignored, but the whole word must match: "True1" and "1"
    // both fail.
    const std::vector<std::pair<std::string, std::optional<bool>>> cases = {
        {"True", true},      {"false", false},   {" TRUE\n", true},     {"fAlSe ", false},
        {"1", std::nullopt}, {"", std::nullopt}, {"yes", std::nullopt}, {"True1", std::nullopt}};
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Utility::TryToBool(text), value);
        EXPECT_EQ(Utility::ToBool(text), value.value_or(false));
    }
}

TEST_F(UtilityTest, EncryptIsItsOwnInverseOverEveryUnit) {
    EXPECT_EQ(Utility::Encrypt(u"", 0x5A3C), u"");
    std::u16string every;
    // The counter is wider than 16 bits because a char16_t would wrap after 0xFFFF and never end
    // the loop. The text includes lone surrogates, so units must be handled as plain numbers.
    for (unsigned u = 0; u <= 0xFFFF; ++u)
        every.push_back(char16_t(u));
    for (int key : {0x5A3C, -1, 0x12345A3C, 0}) {
        const std::u16string scrambled = Utility::Encrypt(every, key);
        ASSERT_EQ(scrambled.size(), every.size());
        EXPECT_EQ(Utility::Encrypt(scrambled, key), every);
    }
    // Only the low 16 bits of the key take effect.
    EXPECT_EQ(Utility::Encrypt(u"abc", 0x12345A3C), Utility::Encrypt(u"abc", 0x5A3C));
    // Each unit is XORed with the key: 0x0041 ^ 0x5A3C is 0x5A7D.
    EXPECT_EQ(Utility::Encrypt(u"A", 0x5A3C), std::u16string(1, char16_t(u'A' ^ 0x5A3C)));
}

TEST_F(UtilityTest, DownloadPathEndsInTheMetaFileName) {
    const std::string path = Utility::GetPathForDownloadMeta();
    EXPECT_TRUE(path.ends_with("/metaData.csv")) << path;
    Engine::Paths::SetDataDir("/tmp/gulpa-kit-paths");
    // The path follows a data directory set after the first call, so an earlier answer must not be
    // kept.
    EXPECT_EQ(Utility::GetPathForDownloadMeta(),
              Engine::Paths::TemporaryCachePath().string() + "/metaData.csv");
    Engine::Paths::Reset();
}

TEST_F(UtilityTest, InternetIsAvailableWithAnyReachability) {
    using R = Engine::NetworkReachability;
    for (auto [reachability, available] :
         {std::pair{R::NotReachable, false}, std::pair{R::ViaCarrierDataNetwork, true},
          std::pair{R::ViaLocalAreaNetwork, true}}) {
        Engine::Device::OverrideReachability(reachability);
        EXPECT_EQ(Utility::IsInternetAvailable(), available);
    }
}

TEST_F(UtilityTest, AddingEntriesNeverOverwrites) {
    ZarnKit::OrderedMap<std::string, int> source{{"a", 1}, {"b", 2}};
    const ZarnKit::OrderedMap<std::string, int> collection{{"c", 3}, {"a", 9}, {"d", 4}};
    Utility::AddDictionaryElementInDictionary(source, &collection);
    std::vector<std::pair<std::string, int>> entries(source.begin(), source.end());
    // "a" keeps its 1, and the new keys follow the old ones in the order of the collection.
    EXPECT_EQ(entries,
              (std::vector<std::pair<std::string, int>>{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}}));
    // The cast gives the null a dictionary pointer type. A null collection adds nothing.
    Utility::AddDictionaryElementInDictionary(source, static_cast<decltype(source)*>(nullptr));
    EXPECT_EQ(source.size(), 4u);
    std::map<int, int> plain{{1, 1}};
    Utility::AddDictionaryElementInDictionary(plain, std::map<int, int>{{1, 5}, {2, 2}});
    EXPECT_EQ(plain, (std::map<int, int>{{1, 1}, {2, 2}}));
}

TEST_F(UtilityTest, AvailableRamIsWholeMegabytesOrTheTotalWithALogLine) {
    Engine::Device::OverrideTotalMemoryMb(8000);
    // This is 1 KB short of 2050 MB, so the answer 2049 shows that the remainder is dropped rather
    // than rounded.
    Engine::Device::OverrideAvailableMemoryKb(std::optional<long long>(2049 * 1024 + 1023));
    EXPECT_EQ(ZarnKit::RamInfo::GetAvailableRam(), 2049.f);
    EXPECT_TRUE(log.Lines.empty());
    Engine::Device::OverrideAvailableMemoryKb(std::optional<long long>(std::nullopt));
    EXPECT_EQ(ZarnKit::RamInfo::GetAvailableRam(), 8000.f);
    EXPECT_EQ(log.At(LogLevel::Log), std::vector<std::string>{"Could not get Memory Info"});
    EXPECT_EQ(ZarnKit::RamInfo::RamInMB(), 8000.f);
}

namespace {

// Adds no behaviour; it gives the routines a component to run on.
class Owner : public Engine::Component {};

class ActionHelperTest : public EngineTest::WorldTest {};

}  // namespace

TEST_F(ActionHelperTest, RunsTheActionAfterTheDelayInGameTime) {
    Engine::GameObject* object = Engine::GameObject::Create("owner");
    Owner* owner = object->AddComponent<Owner>();
    world.Step();
    int calls = 0;
    owner->StartRoutine(ZarnKit::ActionHelper::StartAction([&] { ++calls; }, 0.1f));
    owner->StartRoutine(ZarnKit::ActionHelper::StartAction(nullptr, 0.01f));  // no action: ends
    // The two waits add up to 0.14 s, one ending before the 0.1 s delay and one after it, with
    // room for whole frames on both sides.
    world.RunFor(0.08);
    EXPECT_EQ(calls, 0);
    world.RunFor(0.06);
    EXPECT_EQ(calls, 1);
    // At time scale 0 the wait never ends.
    Engine::Time::SetTimeScale(0.f);
    owner->StartRoutine(ZarnKit::ActionHelper::StartAction([&] { ++calls; }, 0.1f));
    world.RunFor(1.0);
    EXPECT_EQ(calls, 1);
    Engine::Time::SetTimeScale(1.f);
    // The waiting routine was held back, not dropped, so it completes once the scale is restored.
    world.RunFor(0.2);
    EXPECT_EQ(calls, 2);
}

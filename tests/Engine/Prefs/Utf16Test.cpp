/*
 * Checks the conversions between UTF-8 and UTF-16 in both directions. Two tables of named cases
 * feed parameterised tests that compare a whole converted string with the expected one, and a
 * final loop sends each Unicode scalar value through both converters. Malformed input is expected
 * to convert too, with U+FFFD standing in for the broken units, so the tables also fix how many
 * replacements each kind of error yields.
 */
#include "Engine/Prefs/Utf16.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>

using namespace Engine;
using namespace std::string_literals;

namespace {

struct Utf8Case {
    const char* Name;
    std::string Utf8;
    std::u16string Utf16;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the case
// type. Failures then show the case name.
void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.Name;
}

constexpr char16_t R = u'\uFFFD';

class Utf8ToUtf16Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToUtf16Test, Decodes) {
    EXPECT_EQ(Utf8ToUtf16(GetParam().Utf8), GetParam().Utf16);
}

// The s suffix keeps the embedded nul, where a plain literal would end the string. Literals are
// split before a letter such as b because a hex escape would swallow it. A valid but cut-off
// prefix gives one replacement (E2 82), while bytes that cannot form a prefix give one each (E0 80
// AF gives three).
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ToUtf16Test,
    ::testing::Values(
        Utf8Case{"empty", "", u""}, Utf8Case{"ascii", "Gulpa 42", u"Gulpa 42"},
        Utf8Case{"nul and controls", "a\0\x1f\x7f"s, u"a\0\x1f\x7f"s},
        Utf8Case{"two bytes", "\xC2\x80\xC3\xA9\xDF\xBF", u"\u0080\u00E9\u07FF"},
        Utf8Case{"three bytes", "\xE0\xA0\x80\xE2\x82\xAC\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF",
                 u"\u0800\u20AC\uD7FF\uE000\uFFFF"},
        Utf8Case{"four bytes", "\xF0\x90\x80\x80\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF",
                 u"\U00010000\U0001F600\U0010FFFF"},
        Utf8Case{"stray continuation bytes",
                 "a\x80\xBF"
                 "b",
                 {u'a', R, R, u'b'}},
        Utf8Case{"lead bytes that never start a sequence", "\xC0\xC1\xF5\xFF", {R, R, R, R}},
        Utf8Case{"overlong two bytes", "\xC0\xAF", {R, R}},
        Utf8Case{"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
        Utf8Case{"overlong four bytes", "\xF0\x80\x80\xAF", {R, R, R, R}},
        Utf8Case{"encoded surrogate", "\xED\xA0\x80", {R, R, R}},
        Utf8Case{"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        Utf8Case{"truncated at the end", "a\xE2\x82", {u'a', R}},
        Utf8Case{"truncated four bytes at the end", "\xF0\x9F\x98", {R}},
        Utf8Case{"truncated before ascii resumes there",
                 "\xE2\x82"
                 "A\xC3"
                 "B",
                 {R, u'A', R, u'B'}},
        Utf8Case{"truncated before a new lead byte", "\xF0\x9F\xC3\xA9", {R, u'\u00E9'}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores here, and names must stay unique
        // after the replacement: "two bytes" becomes two_bytes.
        std::string name = info.param.Name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

struct Utf16Case {
    const char* Name;
    std::u16string Utf16;
    std::string Utf8;
};

void PrintTo(const Utf16Case& c, std::ostream* os) {
    *os << c.Name;
}

class Utf16ToUtf8Test : public ::testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16ToUtf8Test, Encodes) {
    EXPECT_EQ(Utf16ToUtf8(GetParam().Utf16), GetParam().Utf8);
}

const std::string RU8 = "\xEF\xBF\xBD";

// In "high high low" the first D83D has no low half after it and is replaced, while the second
// still pairs with DE00.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf16ToUtf8Test,
    ::testing::Values(Utf16Case{"ascii with nul", u"ok\0!"s, "ok\0!"s},
                      Utf16Case{"bmp", u"\u00E9\u20AC\uFFFF", "\xC3\xA9\xE2\x82\xAC\xEF\xBF\xBF"},
                      Utf16Case{"pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
                      Utf16Case{"lone high then ascii", {0xD83D, u'a'}, RU8 + "a"},
                      Utf16Case{"lone high at the end", {u'a', 0xD83D}, "a" + RU8},
                      Utf16Case{"lone low", {0xDE00}, RU8},
                      Utf16Case{"reversed pair", {0xDE00, 0xD83D}, RU8 + RU8},
                      Utf16Case{
                          "high high low", {0xD83D, 0xD83D, 0xDE00}, RU8 + "\xF0\x9F\x98\x80"}),
    [](const auto& info) {
        std::string name = info.param.Name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// Every scalar value survives UTF-16 -> UTF-8 -> UTF-16 and takes the right number of bytes.
TEST(UtfRoundTripTest, EveryScalarValue) {
    int failures = 0;
    // Stopping after five failures keeps a broken converter from flooding the log.
    for (std::uint32_t cp = 0; cp <= 0x10FFFF && failures < 5; ++cp) {
        // Surrogates are not scalar values and would come back as U+FFFD.
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        std::u16string utf16;
        if (cp < 0x10000) {
            utf16 = {static_cast<char16_t>(cp)};
        } else {
            // U+1F600 less 0x10000 is 0xF600: the top ten bits 0x3D give D83D, the low ten 0x200
            // give DE00.
            utf16 = {static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)),
                     static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF))};
        }
        const std::string utf8 = Utf16ToUtf8(utf16);
        const std::size_t bytes = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
        // The size check catches an overlong encoding that a lenient decoder would still
        // round-trip.
        if (utf8.size() != bytes || Utf8ToUtf16(utf8) != utf16) {
            ADD_FAILURE() << "U+" << std::hex << cp;
            ++failures;
        }
    }
}

}  // namespace

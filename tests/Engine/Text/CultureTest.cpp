/*
 * Checks how a Culture turns numbers into text and back, mostly through tables of cases run
 * against two cultures, one with a decimal point and one with a decimal comma. Finite doubles and
 * floats go through formatting and then through parsing of the expected text, so the two
 * directions are held to each other. Fixed formatting, lenient parsing and integers have their own
 * tables. The first test changes the current culture, which is shared state, and has to put it
 * back; the others name their culture directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Engine/Text/Culture.h"

using Engine::Culture;

namespace {

const Culture& Point() {
    return Culture::Invariant();
}
const Culture& Comma() {
    return Culture::DecimalComma();
}

}  // namespace

// The current culture outlives a test, so Reset must be reached. The checks are EXPECTs, which
// carry on after a failure, where an ASSERT would return early and leave the comma culture set.
TEST(CultureTest, CurrentIsInvariantUntilChanged) {
    EXPECT_EQ(Culture::Current().DecimalSeparator(), '.');
    Culture::SetCurrent(Comma());
    EXPECT_EQ(Culture::Current().DecimalSeparator(), ',');
    EXPECT_EQ(Culture::Current().GroupSeparator(), '.');
    Culture::Reset();
    EXPECT_EQ(Culture::Current().Name(), "invariant");
}

// The text is the shortest that parses back to the same double. Short values turn to exponent form
// at 1E+15, while 1e14 stays plain; 12345678901234567 needs 17 digits and stays plain too. On the
// small side 0.0001 is plain and 0.00001 becomes 1E-05, with at least two exponent digits.
TEST(CultureTest, GeneralFormatOfDoublesIsShortestRoundTrip) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<double, std::string>> cases = {
        {0.0, "0"},
        {-0.0, "-0"},
        {150.0, "150"},
        {-60.0, "-60"},
        {1.5, "1.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3.0, "0.3333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1e14, "100000000000000"},
        {1e15, "1E+15"},
        {1.5e15, "1.5E+15"},
        {12345678901234567.0, "12345678901234568"},
        {1.2345678901234568e20, "1.2345678901234568E+20"},
        {0.0001, "0.0001"},
        {0.00012, "0.00012"},
        {0.00001, "1E-05"},
        {1e-300, "1E-300"},
        {5e-324, "5E-324"},
        {1.7976931348623157e308, "1.7976931348623157E+308"},
        {inf, "Infinity"},
        {-inf, "-Infinity"},
        {std::nan(""), "NaN"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Point().FormatDouble(value), text);
        // NaN equals nothing, itself included, so it can't be compared this way. Negative zero
        // compares equal to zero, so its sign is checked in the text but not after parsing.
        if (std::isfinite(value)) {
            EXPECT_EQ(Point().ParseDouble(text), value);
        }
    }
    EXPECT_EQ(Comma().FormatDouble(1.5e15), "1,5E+15");
    EXPECT_EQ(Comma().FormatDouble(-2.25), "-2,25");
}

// Floats need their own shortest form: widened to double, 0.1f would print as 0.10000000149011612.
// 1234567 is plain and 1e7 is 1E+07, yet 16777216 keeps its eight digits.
TEST(CultureTest, GeneralFormatOfFloatsSwitchesAtSevenDigits) {
    const std::vector<std::pair<float, std::string>> cases = {
        {1.5f, "1.5"},
        {0.1f, "0.1"},
        {899.f, "899"},
        {1234567.f, "1234567"},
        {1e7f, "1E+07"},
        {16777216.f, "16777216"},
        {3.4028235e38f, "3.4028235E+38"},
        {1e-45f, "1E-45"},
        {0.3f, "0.3"},
        {-12.75f, "-12.75"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Point().FormatFloat(value), text);
        EXPECT_EQ(Point().ParseFloat(text), value);
    }
}

// Rounding looks at the stored binary value. 0.25 and 0.75 are exact ties and go to the even
// digit, 0.2 and 0.8, while 0.35 is stored slightly below its decimal and gives 0.3.
TEST(CultureTest, FixedFormatRoundsTheExactValueToNearestEven) {
    struct Case {
        double value;
        int decimals;
        std::string text;
    };
    const std::vector<Case> cases = {
        {1.2f, 1, "1.2"},     {0.25, 1, "0.2"},
        {0.75, 1, "0.8"},     {0.35, 1, "0.3"},
        {12.5, 1, "12.5"},    {899.99f, 1, "900.0"},
        {-12.75, 1, "-12.8"}, {3.0, 1, "3.0"},
        {2.5, 0, "2"},        {1e20, 1, "100000000000000000000.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Point().FormatFixed(c.value, c.decimals), c.text);
    }
    EXPECT_EQ(Comma().FormatFixed(1.25, 1), "1,2");
    // The widest text there is: a sign, 309 digits, the point and the most decimals.
    const std::string widest = Point().FormatFixed(-1.7976931348623157e308, 99);
    // 410 characters in all, so a fixed buffer behind FormatFixed must hold at least that many.
    EXPECT_EQ(widest.size(), 1u + 309u + 1u + 99u);
    EXPECT_TRUE(widest.starts_with("-17976931348623157")) << widest;
}

// Group separators are skipped after a digit without checking group sizes, so "1.5" is 15 in the
// comma culture. A leading one, as in ",5", is refused. Overflow gives infinity and underflow
// zero, not an empty result.
TEST(CultureTest, ParsingFollowsTheCulture) {
    struct Case {
        const Culture* culture;
        std::string text;
        std::optional<double> value;
    };
    const std::vector<Case> cases = {
        {&Point(), " 1.5 ", 1.5},
        {&Comma(), "1,5", 1.5},
        {&Comma(), "1.5", 15.0},
        {&Point(), "1,5", 15.0},
        {&Point(), "1,234.5", 1234.5},
        {&Comma(), "1.234,5", 1234.5},
        {&Point(), "+2e3", 2000.0},
        {&Point(), "-.5", -0.5},
        {&Point(), "5.", 5.0},
        {&Point(), "1E+15", 1e15},
        {&Point(), "infinity", std::numeric_limits<double>::infinity()},
        {&Point(), "-Infinity", -std::numeric_limits<double>::infinity()},
        {&Point(), "1e400", std::numeric_limits<double>::infinity()},
        {&Point(), "-1e-400", -0.0},
        {&Point(), "", std::nullopt},
        {&Point(), "-", std::nullopt},
        {&Point(), ".", std::nullopt},
        {&Point(), ",5", std::nullopt},
        {&Point(), "1e", std::nullopt},
        {&Point(), "1.5.1", std::nullopt},
        {&Point(), "0x10", std::nullopt},
        {&Comma(), "1,5,1", std::nullopt},
        {&Point(), "1 5", std::nullopt},
    };
    for (const Case& c : cases) {
        // The culture is part of the trace because "1,5" occurs under both.
        SCOPED_TRACE(c.culture->Name() + " \"" + c.text + "\"");
        EXPECT_EQ(c.culture->ParseDouble(c.text), c.value);
    }
    // 1e39 fits a double but not a float, so the float limit has to decide.
    EXPECT_EQ(Point().ParseFloat("1e39"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Point().ParseFloat("0.000000000000000000000000000000000000000000000000001"), 0.f);
    EXPECT_TRUE(std::isnan(*Point().ParseDouble("NaN")));
}

// Unlike doubles, integers take no group separators, and a value out of range gives no result:
// 2147483648 is one too many.
TEST(CultureTest, IntegersAreSignedDigitsOnly) {
    const std::vector<std::pair<std::string, std::optional<int>>> cases = {
        {"0", 0},
        {"-3", -3},
        {"+4", 4},
        {" 12\t", 12},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"1,000", std::nullopt},
        {"1.0", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1e3", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Point().ParseInt(text), value);
        EXPECT_EQ(Comma().ParseInt(text), value);
    }
    EXPECT_EQ(Point().FormatInt(-2147483648LL), "-2147483648");
}

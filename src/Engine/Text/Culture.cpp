/*
 * Turns numbers into text and back under a culture's decimal and group separators. Formatting
 * takes std::to_chars output, which uses '.' whatever the locale, and lays it out again with the
 * culture's separator. Floating-point parsing goes the other way: Normalise rewrites the text into
 * the form std::from_chars reads, and ParseFloating converts it and settles results that are out
 * of range. Integers use neither separator. The current culture is one shared slot, a copy of the
 * invariant culture until SetCurrent assigns another.
 */
#include "Engine/Text/Culture.h"

#include "Engine/Text/TextHelpers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace Engine {

namespace {

constexpr std::string_view kNaN = "NaN";
constexpr std::string_view kInfinity = "Infinity";
// The three UTF-8 bytes of the sign. It is accepted when parsing, while formatting writes the word
// instead.
constexpr std::string_view kInfinitySign = "\xE2\x88\x9E";  // U+221E

// Holds the current culture by value, so SetCurrent copies into it and the argument need not
// outlive the call. A reference obtained from Current() refers to this slot and therefore shows
// later changes. Being a local static, it is built on first use and does not depend on
// initialisation order between source files.
Culture& CurrentSlot() {
    static Culture current = Culture::Invariant();
    return current;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Lays out the shortest round-trip digits of value in the general format.
template <class F>
std::string FormatGeneral(F value, int precision, char decimalSeparator) {
    if (std::isnan(value))
        return std::string(kNaN);
    if (std::isinf(value))
        return value < 0 ? "-" + std::string(kInfinity) : std::string(kInfinity);

    // Without a precision argument to_chars writes the fewest digits that read back as the same F,
    // so float and double instantiations can give different digits for the same number.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    // text is "[-]d[.ddd]e(+|-)XX"
    const bool negative = text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    const std::size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.')
            digits.push_back(c);
    int exponent = 0;
    std::string_view exponentText = text.substr(e + 1);
    // std::from_chars accepts a leading '-' but not a '+', so "+03" has to become "03".
    if (exponentText.front() == '+')
        exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    const int count = static_cast<int>(digits.size());
    // For 1234.5 the text is "1.2345e+03": digits "12345", exponent 3, scale 4, giving "1234", the
    // separator and "5". For 0.001 the scale is -2, giving "0", the separator, two zeros and "1".
    const int scale = exponent + 1;  // digits before the decimal point
    // Digits that are needed for the round trip are never a reason to switch to an exponent: the
    // float 16777216 has 8 digits and scale 8, so it stays in fixed notation although the
    // precision is 7.
    const int maxDigits = std::max(count, precision);
    std::string out = negative ? "-" : "";
    // With precision 7, 1000000 has scale 7 and stays fixed, while 10000000 has scale 8 and one
    // digit and becomes "1E+07". At the small end 0.0001 has scale -3 and stays fixed; 0.00001 has
    // scale -4 and becomes "1E-05".
    if (scale > maxDigits || scale < -3) {
        out += digits[0];
        if (count > 1) {
            out += decimalSeparator;
            out.append(digits, 1);
        }
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        // The exponent has at least two digits, so 7 is written as "07".
        if (magnitude < 10)
            out += '0';
        out += std::to_string(magnitude);
    } else if (scale <= 0) {
        out += '0';
        out += decimalSeparator;
        out.append(static_cast<std::size_t>(-scale), '0');
        out += digits;
    } else if (scale >= count) {
        out += digits;
        out.append(static_cast<std::size_t>(scale - count), '0');
    } else {
        out.append(digits, 0, static_cast<std::size_t>(scale));
        out += decimalSeparator;
        out.append(digits, static_cast<std::size_t>(scale));
    }
    return out;
}

// Rewrites a culture's floating-point text as the plain "[-]digits[.digits][e[-]digits]" that
// from_chars reads; false when it is not a number. Sets special when it is NaN or an infinity.
bool Normalise(std::string_view text, char decimalSeparator, char groupSeparator,
               std::string& plain, std::optional<double>& special) {
    // On a false return plain may hold a partial text, and when special is set plain is left
    // untouched, so the caller must test the result first and special second.
    text = TrimAscii(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // The sign has already been removed, so "-NaN" is accepted too and its sign is dropped.
    if (EqualsIgnoringAsciiCase(text, kNaN)) {
        special = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (EqualsIgnoringAsciiCase(text, kInfinity) || text == kInfinitySign) {
        special = negative ? -std::numeric_limits<double>::infinity()
                           : std::numeric_limits<double>::infinity();
        return true;
    }
    plain = negative ? "-" : "";
    std::size_t i = 0;
    int digits = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            plain += c;
            // Group separators are skipped wherever they follow a digit, without checking groups
            // of three: with ',' as separator "1,2,3" reads as 123. If both separators are the
            // same character, it counts as the decimal one.
            ++digits;
        } else if (c == groupSeparator && digits > 0 && c != decimalSeparator) {
            continue;
        } else {
            break;
        }
    }
    if (i < text.size() && text[i] == decimalSeparator) {
        plain += '.';
        for (++i; i < text.size() && IsDigit(text[i]); ++i) {
            plain += text[i];
            ++digits;
        }
    }
    // Digits on either side of the separator are enough, so ".5" and "5." pass, while a lone
    // separator or sign fails.
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            if (text[i] == '-')
                plain += '-';
            ++i;
        }
        int exponentDigits = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i, ++exponentDigits)
            plain += text[i];
        // An exponent mark needs at least one digit after it: "1e" and "1e+" are rejected.
        if (exponentDigits == 0)
            return false;
    }
    // Anything left over, such as a second decimal separator or a space inside the number, makes
    // the text malformed.
    return i == text.size();
}

// The decimal exponent of the first non-zero digit of a normalised text (1e3 and 1000 give 3).
long long LeadingDigitExponent(std::string_view plain) {
    long long exponent = 0;
    const std::size_t e = plain.find('e');
    if (e != std::string_view::npos) {
        std::string_view digits = plain.substr(e + 1);
        const bool negative = !digits.empty() && digits.front() == '-';
        if (negative)
            digits.remove_prefix(1);
        // The cap keeps an exponent of any length from overflowing: the running value never
        // exceeds 1e9 before the next multiplication by ten.
        for (char c : digits)
            exponent = std::min(exponent * 10 + (c - '0'), 1'000'000'000LL);
        if (negative)
            exponent = -exponent;
        plain = plain.substr(0, e);
    }
    long long position = 0;  // digits seen before the point, minus leading zeros
    bool seenPoint = false;
    bool seenNonZero = false;
    long long leading = 0;
    for (char c : plain) {
        if (c == '.') {
            seenPoint = true;
        } else if (IsDigit(c)) {
            if (!seenNonZero && c != '0') {
                seenNonZero = true;
                // For an integral digit this starts at 0 and the block below counts that same
                // digit, so "1000" ends at 4. For "0.001" two decimal zeros have been passed,
                // which gives -3.
                leading = seenPoint ? -(position + 1) : 0;
            }
            if (!seenPoint) {
                if (seenNonZero)
                    ++leading;
            } else if (!seenNonZero) {
                ++position;
            }
        }
    }
    // leading counts integral digits from the first non-zero one (so 1000 gives 4), or minus the
    // position of the first non-zero decimal (0.001 gives -3).
    return (leading > 0 ? leading - 1 : leading) + exponent;
}

template <class F>
std::optional<F> ParseFloating(std::string_view text, char decimalSeparator, char groupSeparator) {
    std::string plain;
    std::optional<double> special;
    if (!Normalise(text, decimalSeparator, groupSeparator, plain, special))
        return std::nullopt;
    if (special)
        return static_cast<F>(*special);
    F value{};
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // from_chars reports the same error for both directions and leaves value unchanged, so the
    // size of the number has to be worked out from the text.
    if (ec == std::errc::result_out_of_range) {
        // Too large reads as an infinity, too small as zero, both with the text's sign.
        const bool negative = plain.front() == '-';
        // Out-of-range numbers lie far from 1 on either side, so the sign of the exponent decides:
        // "1e400" gives 400 and an infinity, "1e-400" gives -400 and a zero.
        if (LeadingDigitExponent(plain) > 0)
            return negative ? -std::numeric_limits<F>::infinity()
                            : std::numeric_limits<F>::infinity();
        return negative ? -F(0) : F(0);
    }
    if (ec != std::errc() || end != plain.data() + plain.size())
        return std::nullopt;
    return value;
}

}  // namespace

Culture::Culture(std::string name, char decimalSeparator, char groupSeparator)
    : _name(std::move(name)),
      _decimalSeparator(decimalSeparator),
      _groupSeparator(groupSeparator) {}

const Culture& Culture::Invariant() {
    static const Culture invariant("invariant", '.', ',');
    return invariant;
}

const Culture& Culture::DecimalComma() {
    static const Culture comma("decimal-comma", ',', '.');
    return comma;
}

const Culture& Culture::Current() {
    return CurrentSlot();
}
void Culture::SetCurrent(const Culture& culture) {
    CurrentSlot() = culture;
}
void Culture::Reset() {
    CurrentSlot() = Invariant();
}

// No group separators are written, whatever the culture, so ParseInt can read the text back if the
// value fits an int.
std::string Culture::FormatInt(long long value) const {
    return std::to_string(value);
}

std::string Culture::FormatFloat(float value) const {
    return FormatGeneral(value, 7, _decimalSeparator);
}

std::string Culture::FormatDouble(double value) const {
    return FormatGeneral(value, 15, _decimalSeparator);
}

std::string Culture::FormatFixed(double value, int decimals) const {
    if (std::isnan(value))
        return std::string(kNaN);
    if (std::isinf(value))
        return value < 0 ? "-" + std::string(kInfinity) : std::string(kInfinity);
    // The clamp keeps the longest result at 1 + 309 + 1 + 99 = 410 characters, which fits the
    // buffer, so the to_chars result needs no error check.
    decimals = std::clamp(decimals, 0, 99);
    char buffer[512];  // a sign, 309 integral digits, a point and up to 99 decimals
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, result.ptr);
    // With 0 decimals there is no point to replace. The sign survives rounding: -0.001 with 2
    // decimals gives "-0.00" before the separator is swapped.
    std::replace(text.begin(), text.end(), '.', _decimalSeparator);
    return text;
}

std::optional<int> Culture::ParseInt(std::string_view text) const {
    text = TrimAscii(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Only digits may remain after one sign, so "1,000", "--5" and a lone "-" all give nullopt.
    if (text.empty() || !std::all_of(text.begin(), text.end(), IsDigit))
        return std::nullopt;
    // The minus goes back in front so that -2147483648 parses, as its magnitude alone does not fit
    // an int. A value outside the int range gives nullopt rather than the nearest limit.
    const std::string signedText = (negative ? "-" : "") + std::string(text);
    int value = 0;
    const auto [end, ec] =
        std::from_chars(signedText.data(), signedText.data() + signedText.size(), value);
    if (ec != std::errc() || end != signedText.data() + signedText.size())
        return std::nullopt;
    return value;
}

std::optional<float> Culture::ParseFloat(std::string_view text) const {
    return ParseFloating<float>(text, _decimalSeparator, _groupSeparator);
}

std::optional<double> Culture::ParseDouble(std::string_view text) const {
    return ParseFloating<double>(text, _decimalSeparator, _groupSeparator);
}

}  // namespace Engine

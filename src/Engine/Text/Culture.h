#pragma once
// Number texts as a device culture writes and reads them. The invariant culture (decimal point,
// comma as group separator) is current by default; a culture with a decimal comma stands in for
// devices that use one. Used from the main thread.
//
// Formatting follows the platform's conventions:
//   - integers: plain decimal digits with a leading "-";
//   - floats and doubles ("general"): the shortest text that reads back as the same value, laid
//     out in fixed notation unless the decimal exponent is at least the type's precision (7 for
//     float, 15 for double, or the digit count when that is larger) or below -4, in which case
//     it is "d.dddE+XX"; "NaN", "Infinity", "-Infinity" for the special values;
//   - fixed ("F<n>"): exactly n decimals, the exact binary value rounded to nearest, ties to even.
// Parsing accepts surrounding white space and a leading sign; floats and doubles also accept the
// culture's group separator in the integral part (it is ignored), an exponent and the special
// values. Malformed text gives nullopt.
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class Culture {
public:
    Culture(std::string name, char decimalSeparator, char groupSeparator);

    static const Culture& Invariant();
    // A culture that writes 1.5 as "1,5" and uses "." to group thousands.
    static const Culture& DecimalComma();

    static const Culture& Current();
    static void SetCurrent(const Culture& culture);
    // Back to the invariant culture.
    static void Reset();

    const std::string& Name() const { return _name; }
    char DecimalSeparator() const { return _decimalSeparator; }
    char GroupSeparator() const { return _groupSeparator; }

    std::string FormatInt(long long value) const;
    std::string FormatFloat(float value) const;
    std::string FormatDouble(double value) const;
    std::string FormatFixed(double value, int decimals) const;

    std::optional<int> ParseInt(std::string_view text) const;
    std::optional<float> ParseFloat(std::string_view text) const;
    std::optional<double> ParseDouble(std::string_view text) const;

private:
    std::string _name;
    char _decimalSeparator;
    char _groupSeparator;
};

}  // namespace Engine

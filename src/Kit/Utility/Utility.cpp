/*
 * Collects stateless helpers; the suffix table is the one thing kept between calls. The number and
 * bool parsers come in pairs, the plain form calling the Try form and turning nullopt into 0 or
 * false. Table text is read with the invariant culture, whereas balances are written with the
 * current one.
 */
#include "Kit/Utility/Utility.h"

#include <array>
#include <cmath>

#include "Engine/Device/Device.h"
#include "Engine/Text/Culture.h"
#include "Engine/Text/TextHelpers.h"

namespace ZarnKit {

namespace {

const std::array<std::string, Utility::kMetricSuffixCount>& Suffixes() {
    // Built once, on first use, and kept for the program's life, so the views MetricSuffix returns
    // stay valid. Indices 5 to 30 hold "aa" to "az" and 31 to 56 hold "ba" to "bz".
    static const auto table = [] {
        std::array<std::string, Utility::kMetricSuffixCount> t{"", "k", "M", "B", "T"};
        for (int i = 0; i < 26; ++i) {
            t[static_cast<std::size_t>(5 + i)] = std::string{'a', char('a' + i)};
            t[static_cast<std::size_t>(31 + i)] = std::string{'b', char('a' + i)};
        }
        return t;
    }();
    return table;
}

}  // namespace

std::string Utility::GetPathForDownloadMeta() {
    std::string folder = Engine::Paths::TemporaryCachePath().string();
    if (folder.empty())
        folder = Engine::Paths::PersistentDataPath().string();
    return folder + "/" + "metaData.csv";
}

std::optional<int> Utility::TryToInt(std::string_view text) {
    // A lone "-" counts as an empty cell, while "-5" goes on to the parser.
    if (text.empty() || text == "-")
        return 0;
    // Without a "." find gives npos, and substr then keeps the whole text.
    return Engine::Culture::Invariant().ParseInt(text.substr(0, text.find('.')));
}

std::optional<float> Utility::TryToFloat(std::string_view text) {
    if (text.empty() || text == "-")
        return 0.f;
    return Engine::Culture::Invariant().ParseFloat(text);
}

int Utility::ToInt(std::string_view text) {
    return TryToInt(text).value_or(0);
}
float Utility::ToFloat(std::string_view text) {
    return TryToFloat(text).value_or(0.f);
}

std::optional<bool> Utility::TryToBool(std::string_view text) {
    text = Engine::TrimAscii(text);
    if (Engine::EqualsIgnoringAsciiCase(text, "True"))
        return true;
    if (Engine::EqualsIgnoringAsciiCase(text, "False"))
        return false;
    return std::nullopt;
}

bool Utility::ToBool(std::string_view text) {
    return TryToBool(text).value_or(false);
}

bool Utility::IsInternetAvailable() {
    return Engine::Device::InternetReachability() != Engine::NetworkReachability::NotReachable;
}

std::u16string Utility::Encrypt(std::u16string_view text, int key) {
    // Going through unsigned gives negative keys a defined mask: -1 becomes 0xFFFF. A unit equal
    // to the mask turns into a zero unit, so the result must be handled by its length.
    const auto mask = static_cast<char16_t>(static_cast<unsigned>(key) & 0xFFFFu);
    std::u16string out(text.size(), u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<char16_t>(text[i] ^ mask);
    return out;
}

std::string_view Utility::MetricSuffix(int steps) {
    if (steps < 0 || steps >= kMetricSuffixCount)
        return {};
    return Suffixes()[static_cast<std::size_t>(steps)];
}

std::string Utility::ConvertToMetricPrefixNotation(float value) {
    // Each step cuts to one decimal before the next test: 999999 becomes 999.9, still at least
    // 900, then 0.9 with two steps, hence "M". Likewise 950 gives "0.9k". The step limit also ends
    // the loop for infinity.
    float d = value;
    int i = 0;
    // Stops at the last suffix: the table has no entry past it.
    while (d >= 900.f && i < kMetricSuffixCount - 1) {
        d = std::floor(d / 100.f) / 10.f;
        ++i;
    }
    const Engine::Culture& culture = Engine::Culture::Current();
    std::string text = d != std::trunc(d) ? culture.FormatFixed(d, 1) : culture.FormatFloat(d);
    text += MetricSuffix(i);
    return text;
}

}  // namespace ZarnKit

/*
 * Converts the shared enumerations to text and back through one name table each, where a name's
 * position is its enumeration value. The public overloads and specialisations merely pair a type
 * with its table; NameOf and Parse do the work. Text made from a defined value parses back to that
 * value, while the number printed for an undefined one is refused.
 */
#include "Kit/Types/SharedTypes.h"

#include <array>
#include <charconv>

namespace Gulpa {

namespace {

template <std::size_t N>
std::string NameOf(const std::array<std::string_view, N>& names, std::int32_t value) {
    // The sign is tested before the cast to size_t, which would turn a negative value into a huge
    // index. With 11 names, 10 gives the last name and 11 gives "11".
    if (value >= 0 && static_cast<std::size_t>(value) < N)
        return std::string(names[static_cast<std::size_t>(value)]);
    return std::to_string(value);
}

template <class E, std::size_t N>
std::optional<E> Parse(const std::array<std::string_view, N>& names, std::string_view text) {
    // Names are tried before numbers, and the index of the match is the value: "Gun" matches at
    // index 5 and gives Gun.
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == text)
            return static_cast<E>(i);
    int number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be consumed and the number must have a name: "5" gives Gun, but "5x"
    // stops early, "11" is past the table and "-1" is negative. An overflowing number fails
    // through ec.
    if (!text.empty() && ec == std::errc() && end == text.data() + text.size() && number >= 0 &&
        static_cast<std::size_t>(number) < N)
        return static_cast<E>(number);
    return std::nullopt;
}

// Each table must follow its enumeration's order without gaps. A size larger than the number of
// names would leave empty names at the end, which empty text would then match.
constexpr std::array<std::string_view, 11> kCollectableNames = {
    "Bomb", "Bullet", "C4",           "GasCan",   "Grenade", "Gun",
    "Mine", "Nuke",   "ShotgunShell", "Shuriken", "SMG"};
constexpr std::array<std::string_view, 5> kBoosterNames = {"Timer", "Magnet", "Speed", "Size",
                                                           "Power"};
constexpr std::array<std::string_view, 3> kCostNames = {"AdBased", "CoinBased", "GemBased"};
constexpr std::array<std::string_view, 3> kTempBoosterNames = {"ExtraTime", "Magnet", "Speed"};
constexpr std::array<std::string_view, 2> kCurrencyNames = {"Coins", "Gems"};
constexpr std::array<std::string_view, 4> kAdNetworkNames = {"MaxAdNetwork", "AdmobOnly",
                                                             "MaxAndAdmob", "AdmobAdNetwork"};

}  // namespace

std::string ToString(CollectableType v) {
    return NameOf(kCollectableNames, std::int32_t(v));
}
std::string ToString(BoosterType v) {
    return NameOf(kBoosterNames, std::int32_t(v));
}
std::string ToString(BoosterCostType v) {
    return NameOf(kCostNames, std::int32_t(v));
}
std::string ToString(TempBoosterType v) {
    return NameOf(kTempBoosterNames, std::int32_t(v));
}
std::string ToString(Currency v) {
    return NameOf(kCurrencyNames, std::int32_t(v));
}
std::string ToString(AdNetwork v) {
    return NameOf(kAdNetworkNames, std::int32_t(v));
}

template <>
std::optional<CollectableType> ParseEnum<CollectableType>(std::string_view text) {
    return Parse<CollectableType>(kCollectableNames, text);
}
template <>
std::optional<BoosterType> ParseEnum<BoosterType>(std::string_view text) {
    return Parse<BoosterType>(kBoosterNames, text);
}
template <>
std::optional<BoosterCostType> ParseEnum<BoosterCostType>(std::string_view text) {
    return Parse<BoosterCostType>(kCostNames, text);
}
template <>
std::optional<TempBoosterType> ParseEnum<TempBoosterType>(std::string_view text) {
    return Parse<TempBoosterType>(kTempBoosterNames, text);
}
template <>
std::optional<Currency> ParseEnum<Currency>(std::string_view text) {
    return Parse<Currency>(kCurrencyNames, text);
}
template <>
std::optional<AdNetwork> ParseEnum<AdNetwork>(std::string_view text) {
    return Parse<AdNetwork>(kAdNetworkNames, text);
}

}  // namespace Gulpa

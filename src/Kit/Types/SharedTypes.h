#pragma once
// The small enumerations that the kit and the game share, with their value names (which appear in
// stored keys and analytics) and the parsing of those names.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Gulpa {

enum class CollectableType : std::int32_t {
    Bomb = 0,
    Bullet = 1,
    C4 = 2,
    GasCan = 3,
    Grenade = 4,
    Gun = 5,
    Mine = 6,
    Nuke = 7,
    ShotgunShell = 8,
    Shuriken = 9,
    SMG = 10,
};

enum class BoosterType : std::int32_t { Timer = 0, Magnet = 1, Speed = 2, Size = 3, Power = 4 };

enum class BoosterCostType : std::int32_t { AdBased = 0, CoinBased = 1, GemBased = 2 };

enum class TempBoosterType : std::int32_t { ExtraTime = 0, Magnet = 1, Speed = 2 };

enum class Currency : std::int32_t { Coins = 0, Gems = 1 };

// Which network path an advertisement event concerns.
enum class AdNetwork : std::int32_t {
    MaxAdNetwork = 0,
    AdmobOnly = 1,
    MaxAndAdmob = 2,
    AdmobAdNetwork = 3,
};

// The value's name ("Bomb", "Coins", ...); a value outside the enumeration gives its number.
std::string ToString(CollectableType value);
std::string ToString(BoosterType value);
std::string ToString(BoosterCostType value);
std::string ToString(TempBoosterType value);
std::string ToString(Currency value);
std::string ToString(AdNetwork value);

// Reads a value's exact name (case-sensitive) or the decimal number of a defined value;
// nullopt for anything else.
template <class E>
std::optional<E> ParseEnum(std::string_view text);

template <>
std::optional<CollectableType> ParseEnum<CollectableType>(std::string_view text);
template <>
std::optional<BoosterType> ParseEnum<BoosterType>(std::string_view text);
template <>
std::optional<BoosterCostType> ParseEnum<BoosterCostType>(std::string_view text);
template <>
std::optional<TempBoosterType> ParseEnum<TempBoosterType>(std::string_view text);
template <>
std::optional<Currency> ParseEnum<Currency>(std::string_view text);
template <>
std::optional<AdNetwork> ParseEnum<AdNetwork>(std::string_view text);

}  // namespace Gulpa

/*
 * Carries one played attempt from the autoplay's result into the balance record, and that record
 * to JSON and back. Writing and reading use the same key names, so a field added to one side has
 * to be added to the other. Reading checks the kind of each value before converting it.
 */
#include "App/Balance/BalanceAttempt.h"

#include <algorithm>
#include <type_traits>

#include "App/Autoplay.h"

namespace Gulpa::App {

// The seed and the starting coins come from the caller because the autoplay result holds neither.
// Any outcome other than "won" counts as not won.
BalanceAttempt FromAutoplay(const AttemptResult& r, std::uint32_t seed, int startCoins) {
    BalanceAttempt a;
    a.Level = r.Level;
    a.Seed = seed;
    a.Score = r.Score;
    a.Target = r.Target;
    a.Won = r.Outcome == "won";
    a.Advanced = r.Advanced;
    a.ClockSeconds = r.ClockSeconds;
    a.ClockLeft = r.ClockLeft;
    a.Props = r.Props;
    // The counts per kind are added up and the kinds dropped: 4 of one and 3 of another give 7.
    for (const auto& [kind, count] : r.Swallowed)
        a.Swallowed += count;
    a.StartCoins = startCoins;
    a.Coins = r.Coins;
    a.Balance = r.CoinBalance;
    a.Boosters = r.Boosters;
    a.GameSeconds = r.GameSeconds;
    return a;
}

// The ordered JSON type keeps the keys in the order they are inserted here.
nlohmann::ordered_json ToJsonObject(const BalanceAttempt& a) {
    nlohmann::ordered_json j;
    j["level"] = a.Level;
    j["seed"] = a.Seed;
    j["score"] = a.Score;
    j["target"] = a.Target;
    j["won"] = a.Won;
    j["advanced"] = a.Advanced;
    j["clock_seconds"] = a.ClockSeconds;
    j["clock_left"] = a.ClockLeft;
    j["props"] = a.Props;
    j["swallowed"] = a.Swallowed;
    j["start_coins"] = a.StartCoins;
    j["coins"] = a.Coins;
    j["balance"] = a.Balance;
    j["boosters"] = a.Boosters;
    j["game_seconds"] = a.GameSeconds;
    return j;
}

// A dump without an indent has no line breaks, which the attempt file relies on to hold one
// attempt per line.
std::string ToJson(const BalanceAttempt& a) {
    return ToJsonObject(a).dump();
}

namespace {

// Reads one key of the expected kind; false (with error) when it is missing or of another kind.
template <class T>
bool Read(const nlohmann::json& o, const char* key, T& out, std::string& error) {
    const auto it = o.find(key);
    bool fits = it != o.end();
    if (fits) {
        // The test is picked at compile time from the field's type. A double also takes a whole
        // number such as 5, but an integer field refuses 5.0. An unsigned field such as the seed
        // refuses negative values too, which would otherwise wrap to large numbers in the
        // conversion.
        if constexpr (std::is_same_v<T, bool>)
            fits = it->is_boolean();
        else if constexpr (std::is_same_v<T, double>)
            fits = it->is_number();
        else if constexpr (std::is_same_v<T, std::vector<std::string>>)
            fits = it->is_array() &&
                   std::all_of(it->begin(), it->end(), [](const auto& e) { return e.is_string(); });
        else
            fits = it->is_number_integer() &&
                   (std::is_signed_v<T> ? true : it->template get<long long>() >= 0);
    }
    if (!fits) {
        error =
            std::string("\"") + key + "\" " + (it == o.end() ? "is missing" : "has the wrong kind");
        return false;
    }
    out = it->template get<T>();
    return true;
}

}  // namespace

// Stops at the first key that fails, so error names that key, and the fields read before it have
// already been changed.
bool FromJson(const nlohmann::json& o, BalanceAttempt& a, std::string& error) {
    if (!o.is_object()) {
        error = "an attempt must be a JSON object";
        return false;
    }
    return Read(o, "level", a.Level, error) && Read(o, "seed", a.Seed, error) &&
           Read(o, "score", a.Score, error) && Read(o, "target", a.Target, error) &&
           Read(o, "won", a.Won, error) && Read(o, "advanced", a.Advanced, error) &&
           Read(o, "clock_seconds", a.ClockSeconds, error) &&
           Read(o, "clock_left", a.ClockLeft, error) && Read(o, "props", a.Props, error) &&
           Read(o, "swallowed", a.Swallowed, error) &&
           Read(o, "start_coins", a.StartCoins, error) && Read(o, "coins", a.Coins, error) &&
           Read(o, "balance", a.Balance, error) && Read(o, "boosters", a.Boosters, error) &&
           Read(o, "game_seconds", a.GameSeconds, error);
}

}  // namespace Gulpa::App

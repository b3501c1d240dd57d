#pragma once
// One attempt of the balance report: a level played from the profile a player reaching it would
// have, with one seed, and what came of it. Its JSON object is one element of the attempt file
// and the one line a worker prints.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Gulpa::App {

struct AttemptResult;

struct BalanceAttempt {
    int Level = 0;
    std::uint32_t Seed = 0;
    double Score = 0.0;
    double Target = 0.0;
    bool Won = false;       // the target reached when play ended
    bool Advanced = false;  // the level index grew (the fight was won too)
    double ClockSeconds = 0.0;
    double ClockLeft = 0.0;
    int Props = 0;      // in the level at the start
    int Swallowed = 0;  // of every kind
    int StartCoins = 0;
    int Coins = 0;         // earned in the attempt
    double Balance = 0.0;  // coins held at its end (earned less spent on boosters)
    std::vector<std::string> Boosters;
    double GameSeconds = 0.0;

    double ScoreRatio() const { return Target > 0.0 ? Score / Target : 0.0; }
    double ClockUsed() const {
        return ClockSeconds > 0.0 ? (ClockSeconds - ClockLeft) / ClockSeconds : 0.0;
    }
    double PropsShare() const { return Props > 0 ? static_cast<double>(Swallowed) / Props : 0.0; }
    double NetCoins() const { return Balance - StartCoins; }

    bool operator==(const BalanceAttempt&) const = default;
};

BalanceAttempt FromAutoplay(const AttemptResult& result, std::uint32_t seed, int startCoins);

nlohmann::ordered_json ToJsonObject(const BalanceAttempt& attempt);
std::string ToJson(const BalanceAttempt& attempt);
// False, with what is wrong (the missing or mistyped key), when the object is no attempt.
bool FromJson(const nlohmann::json& object, BalanceAttempt& attempt, std::string& error);

}  // namespace Gulpa::App

#pragma once
// The facts of the meta file a balance report needs: each level's clock, target and rewards, the
// coins a player reaching it holds, and the coin prices of the permanent boosters. They travel in
// the attempt file, so that a report merged from shards reads the meta file its attempts were
// played with.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Gulpa::App {

struct LevelFacts {
    int Level = 0;
    double Time = 0.0;
    double Target = 0.0;
    int BaseReward = 0;
    int ExtraReward = 0;
    // A player who won every level before on its first attempt and claimed the reward without the
    // advertisement's multiplier: the sum of their extra rewards (the coins a won attempt pays).
    int StartCoins = 0;

    bool operator==(const LevelFacts&) const = default;
};

struct BoosterPrice {
    std::string Booster;
    int Level = 0;  // from 1
    int Coins = 0;

    bool operator==(const BoosterPrice&) const = default;
};

struct BalanceMeta {
    std::vector<LevelFacts> Levels;    // every level of the meta file, by index
    std::vector<BoosterPrice> Prices;  // the permanent boosters' levels sold for coins

    const LevelFacts* Find(int level) const;
    bool operator==(const BalanceMeta&) const = default;
};

// Reads the built-in meta file (the one the workers play: a downloaded one in the player's cache
// is not theirs).
BalanceMeta ReadGameMeta();
// Fills the start coins of every level from the rewards of the levels before it.
void CountStartCoins(BalanceMeta& meta);

nlohmann::ordered_json ToJsonObject(const BalanceMeta& meta);
bool FromJson(const nlohmann::json& object, BalanceMeta& meta, std::string& error);

}  // namespace Gulpa::App

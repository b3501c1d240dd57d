/*
 * Gathers the level facts and booster prices that a balance run is played with, and converts them
 * to and from JSON. The level rows arrive through an event while the meta text is being loaded,
 * whereas the prices are looked up in the booster tables afterwards. The starting coins of each
 * level are then derived from the rewards of the levels before it.
 */
#include "App/Balance/BalanceMeta.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "Engine/Resources/Resources.h"
#include "Game/Data/BoosterTables.h"
#include "Game/DataLoader/MetaLoader.h"
#include "Kit/Events/EventManager.h"
#include "Kit/Types/Records.h"

namespace Gulpa::App {

namespace {

using ZarnKit::Events::EventManager;

// Takes the level rows the meta loader sends out on the hub.
struct LevelRowCollector {
    std::vector<LevelFacts> Levels;
    // Copies the fields out of the row, so the collected facts don't depend on the row afterwards.
    void Add(GulpaLevelDataRef row) {
        if (!row)
            return;
        LevelFacts f;
        f.Level = row->LevelIndex;
        f.Time = row->TotalTime;
        f.Target = row->TargetScore;
        f.BaseReward = row->BaseReward;
        f.ExtraReward = row->ExtraReward;
        Levels.push_back(f);
    }
};

// The permanent boosters a player buys before an attempt; speed and magnet have no widget there.
constexpr BoosterType kBoughtBoosters[] = {BoosterType::Timer, BoosterType::Size,
                                           BoosterType::Power};

}  // namespace

// Null when the level has no row. The pointer leads into Levels and holds only until that vector
// is changed.
const LevelFacts* BalanceMeta::Find(int level) const {
    for (const LevelFacts& f : Levels)
        if (f.Level == level)
            return &f;
    return nullptr;
}

BalanceMeta ReadGameMeta() {
    LevelRowCollector collector;
    const ZarnKit::Events::AddLevelDataEvent handler(&collector, &LevelRowCollector::Add);
    // The built-in meta file, as the workers read it: their data folders hold no download.
    constexpr std::string_view kBuiltInMeta = "Files/MetaSheet";
    const std::optional<std::string> text = Engine::Resources::LoadText(kBuiltInMeta);
    // Leaves before anything is subscribed or cleared, so the caller gets empty facts and the
    // booster tables stay as they were.
    if (!text)
        return {};
    // Must come before the load, because the rows are handed out during it and the collector would
    // miss them.
    EventManager::OnAddLevelData += handler;
    ZarnKit::DataLoader::MetaLoader::BindMetaTables();
    // The tables are shared by the whole program; emptying them first keeps rows of an earlier
    // load out of the prices.
    BoosterTables::ClearBoosterData();
    const auto file = Engine::Resources::Resolve(kBuiltInMeta);
    ZarnKit::DataLoader::MetaLoader::LoadDataUsingCSV(*text, file ? file->string() : "meta file");
    // The handler points at the local collector, so it has to leave the hub before this function
    // returns.
    EventManager::OnAddLevelData -= handler;
    BalanceMeta meta;
    meta.Levels = std::move(collector.Levels);
    // CountStartCoins adds up rewards in list order, so the levels must be ascending before it
    // runs.
    std::stable_sort(meta.Levels.begin(), meta.Levels.end(),
                     [](const LevelFacts& a, const LevelFacts& b) { return a.Level < b.Level; });
    for (BoosterType type : kBoughtBoosters) {
        const int levels = BoosterTables::GetNoLevels(type);
        for (int level = 1; level <= levels; ++level) {
            const Booster_DataModel row = BoosterTables::GetBoosterData(type, level);
            // Keeps prices paid in coins, a cost of 0 included; rows with a negative cost or
            // another kind of payment are left out.
            if (row.Cost >= 0 && row.BoosterCostType == BoosterCostType::CoinBased)
                meta.Prices.push_back({ToString(type), level, row.Cost});
        }
    }
    CountStartCoins(meta);
    return meta;
}

// Each level gets the sum of the extra rewards before it, its own not included: rewards of 10, 20
// and 30 give starting coins of 0, 10 and 30. The base reward plays no part.
void CountStartCoins(BalanceMeta& meta) {
    int coins = 0;
    for (LevelFacts& f : meta.Levels) {
        f.StartCoins = coins;
        coins += f.ExtraReward;
    }
}

nlohmann::ordered_json ToJsonObject(const BalanceMeta& meta) {
    // Starting from an explicit array makes an empty table come out as [] and not as null.
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const LevelFacts& f : meta.Levels)
        levels.push_back({{"level", f.Level},
                          {"time", f.Time},
                          {"target", f.Target},
                          {"base_reward", f.BaseReward},
                          {"extra_reward", f.ExtraReward},
                          {"start_coins", f.StartCoins}});
    nlohmann::ordered_json prices = nlohmann::ordered_json::array();
    for (const BoosterPrice& p : meta.Prices)
        prices.push_back({{"booster", p.Booster}, {"level", p.Level}, {"coins", p.Coins}});
    return {{"levels", levels}, {"booster_prices", prices}};
}

// Clears meta first, so no old rows survive. A missing key or a value of the wrong type throws
// inside the library and is turned into the error text here; the rows read up to then stay in
// meta. The starting coins are taken from the file, not counted again.
bool FromJson(const nlohmann::json& o, BalanceMeta& meta, std::string& error) {
    meta = {};
    try {
        for (const auto& l : o.at("levels")) {
            LevelFacts f;
            f.Level = l.at("level").get<int>();
            f.Time = l.at("time").get<double>();
            f.Target = l.at("target").get<double>();
            f.BaseReward = l.at("base_reward").get<int>();
            f.ExtraReward = l.at("extra_reward").get<int>();
            f.StartCoins = l.at("start_coins").get<int>();
            meta.Levels.push_back(f);
        }
        for (const auto& p : o.at("booster_prices"))
            meta.Prices.push_back({p.at("booster").get<std::string>(), p.at("level").get<int>(),
                                   p.at("coins").get<int>()});
    } catch (const nlohmann::json::exception& e) {
        error = std::string("the meta facts: ") + e.what();
        return false;
    }
    return true;
}

}  // namespace Gulpa::App

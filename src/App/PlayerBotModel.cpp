/*
 * Fills the bot's numbers from the settings, with the defaults declared in the struct as
 * fallbacks. Each value goes through Read, which clamps it and warns when that changed it. The
 * reaction minimum is read before the maximum because it serves as the maximum's lower bound.
 */
#include "App/PlayerBotModel.h"

#include <algorithm>
#include <string>

#include "Engine/Log/Debug.h"
#include "Engine/Resources/Settings.h"

namespace Gulpa::App {

namespace {

double Read(const std::string& name, double fallback, double low, double high) {
    const std::string key = "Bot.Player." + name;
    const double value = Engine::Settings::GetDouble(key, fallback);
    const double kept = std::clamp(value, low, high);
    if (kept != value)
        Engine::Debug::LogWarning("Setting " + key + ": " + std::to_string(value) +
                                  " is outside [" + std::to_string(low) + ", " +
                                  std::to_string(high) + "]; using " + std::to_string(kept));
    return kept;
}

}  // namespace

PlayerBotModel PlayerBotModel::FromSettings() {
    PlayerBotModel m;
    m.ReactionMs = Read("ReactionMs", m.ReactionMs, 0.0, 5000.0);
    m.ReactionSpreadMs = Read("ReactionSpreadMs", m.ReactionSpreadMs, 0.0, 5000.0);
    m.ReactionMinMs = Read("ReactionMinMs", m.ReactionMinMs, 20.0, 5000.0);
    // The minimum read above is at most 5000, so this range is never inverted, and the bot's own
    // clamp of a drawn reaction gets ordered bounds. With a minimum of 700 and a maximum of 600,
    // the maximum becomes 700.
    m.ReactionMaxMs = Read("ReactionMaxMs", m.ReactionMaxMs, m.ReactionMinMs, 5000.0);
    m.AimErrorDegrees = Read("AimErrorDegrees", m.AimErrorDegrees, 0.0, 90.0);
    m.AimErrorDegreesPerSpeed =
        Read("AimErrorDegreesPerSpeed", m.AimErrorDegreesPerSpeed, 0.0, 90.0);
    m.ClusterRadius = Read("ClusterRadius", m.ClusterRadius, 0.0, 100.0);
    // Clamping comes before the cast, so the value fits an int. The cast drops a fraction without
    // a warning: 2.9 becomes 2.
    m.ClusterMinProps = static_cast<int>(Read("ClusterMinProps", m.ClusterMinProps, 1.0, 1000.0));
    m.HesitateChance = Read("HesitateChance", m.HesitateChance, 0.0, 1.0);
    m.HesitateMs = Read("HesitateMs", m.HesitateMs, 0.0, 10000.0);
    m.PatienceSeconds = Read("PatienceSeconds", m.PatienceSeconds, 0.1, 600.0);
    m.BuyBoosterChance = Read("BuyBoosterChance", m.BuyBoosterChance, 0.0, 1.0);
    m.TempBoosterChance = Read("TempBoosterChance", m.TempBoosterChance, 0.0, 1.0);
    m.ReviveChance = Read("ReviveChance", m.ReviveChance, 0.0, 1.0);
    m.MultiplierAdChance = Read("MultiplierAdChance", m.MultiplierAdChance, 0.0, 1.0);
    return m;
}

}  // namespace Gulpa::App

/*
 * Maps the player's progress onto single database keys; each accessor goes straight to
 * DatabaseManager, so there is no state here to keep in step. Each getter supplies the value that
 * counts when nothing is stored yet. Getters and setters share the functions that build keys per
 * level, booster or kind, so changing one of those texts cuts the game off from values saved under
 * the old key.
 */
#include "Game/Data/Profile.h"

#include "Kit/Database/DatabaseManager.h"

namespace Gulpa {

namespace {

using ZarnKit::Database::DatabaseManager;

constexpr std::string_view kLevelKey = "LEVEL_INDEX_KEY";
constexpr std::string_view kPowerKey = "POWER_KEY";
constexpr std::string_view kCoinsKey = "Coins_";
constexpr std::string_view kGemsKey = "Gem_";

}  // namespace

// The level goes in as counted from 0, so the first level uses HIGHSCORE_LEVEL_0.
std::string Profile::HighscoreKey(int level) {
    return "HIGHSCORE_LEVEL_" + std::to_string(level);
}
std::string Profile::AttemptsCountKey(int level) {
    return "LEVEL_" + std::to_string(level) + "_ATTEMPT_COUNT";
}
// The name from ToString is part of the key, so renaming a booster there loses its stored level.
std::string Profile::BoosterLevelKey(BoosterType type) {
    return "BOOSTER_" + ToString(type) + "_LEVEL";
}
std::string Profile::BoosterRewardKey(BoosterType type) {
    return "BOOSTER_" + ToString(type) + "_REWARD";
}
std::string Profile::CollectableSkinKey(CollectableType type) {
    return "COLLECTABLE_" + ToString(type) + "_SKIN";
}

int Profile::Level() {
    return DatabaseManager::GetInt(kLevelKey, 0);
}
void Profile::SetLevel(int level) {
    DatabaseManager::SetInt(kLevelKey, level);
}

float Profile::Highscore() {
    return DatabaseManager::GetFloat(HighscoreKey(Level()), 0.f);
}
// Overwrites without comparing, so the caller decides whether the score is a best one. Call it
// before SetLevel moves on, or the score lands under the new level.
void Profile::Highscore_Set(float score) {
    DatabaseManager::SetFloat(HighscoreKey(Level()), score);
}

int Profile::AttemptsCount_Get(int level) {
    return DatabaseManager::GetInt(AttemptsCountKey(level), 0);
}
// The count starts from 0, so the first call for a level stores 1.
void Profile::AttemptsCount_Update(int level) {
    DatabaseManager::SetInt(AttemptsCountKey(level), AttemptsCount_Get(level) + 1);
}

int Profile::CurrentBoosterLevel_Get(BoosterType type) {
    return DatabaseManager::GetInt(BoosterLevelKey(type), 1);
}
void Profile::CurrentBoosterLevel_Set(BoosterType type, int level) {
    DatabaseManager::SetInt(BoosterLevelKey(type), level);
}

float Profile::AppliedBoosterReward_Get(BoosterType type) {
    return DatabaseManager::GetFloat(BoosterRewardKey(type), 0.f);
}
void Profile::AppliedBoosterReward_Set(BoosterType type, float reward) {
    DatabaseManager::SetFloat(BoosterRewardKey(type), reward);
}

float Profile::Power() {
    return DatabaseManager::GetFloat(kPowerKey, 0.f);
}
void Profile::SetPower(float power) {
    DatabaseManager::SetFloat(kPowerKey, power);
}

int Profile::Coins_Get() {
    return DatabaseManager::GetInt(kCoinsKey, 9000);
}
int Profile::Gems_Get() {
    return DatabaseManager::GetInt(kGemsKey, 50);
}

int Profile::CollectableSkinLevel_Get(CollectableType type) {
    return DatabaseManager::GetInt(CollectableSkinKey(type), 0);
}

void Profile::ResetBoosterLevels() {
    for (const BoosterType type : {BoosterType::Timer, BoosterType::Size, BoosterType::Power,
                                   BoosterType::Magnet, BoosterType::Speed})
        CurrentBoosterLevel_Set(type, 1);
    // Only Size and Timer have their reward reset here; the power value has its own key, and the
    // rewards stored for other types stay as they are.
    AppliedBoosterReward_Set(BoosterType::Size, 1.f);
    AppliedBoosterReward_Set(BoosterType::Timer, 0.f);
    SetPower(1.f);
}

}  // namespace Gulpa

#pragma once
// The player's progress, kept in the scrambled store and read from it on every access (nothing is
// cached). Keys are literal strings; kind names in keys are the enumeration value names.
#include <string>

#include "Kit/Types/SharedTypes.h"

namespace Gulpa {

class Profile {
public:
    Profile() = delete;

    // "LEVEL_INDEX_KEY", the current level counted from 0.
    static int Level();
    static void SetLevel(int level);

    // "HIGHSCORE_LEVEL_" + the level current at the call.
    static float Highscore();
    static void Highscore_Set(float score);

    // "LEVEL_" + level + "_ATTEMPT_COUNT"; Update writes the stored count plus 1.
    static int AttemptsCount_Get(int level);
    static void AttemptsCount_Update(int level);

    // "BOOSTER_" + type + "_LEVEL", starting at 1.
    static int CurrentBoosterLevel_Get(BoosterType type);
    static void CurrentBoosterLevel_Set(BoosterType type, int level);

    // "BOOSTER_" + type + "_REWARD", the reward of the booster currently applied.
    static float AppliedBoosterReward_Get(BoosterType type);
    static void AppliedBoosterReward_Set(BoosterType type, float reward);

    // "POWER_KEY", the power booster's bonus in percent.
    static float Power();
    static void SetPower(float power);

    // Read-only fixed balances ("Coins_" 9000, "Gem_" 50): nothing writes these keys. The
    // spendable balances are the currency accounts.
    static int Coins_Get();
    static int Gems_Get();

    // "COLLECTABLE_" + kind + "_SKIN"; nothing writes it.
    static int CollectableSkinLevel_Get(CollectableType type);

    // After a won level: every booster level back to 1, the bought size 1, the bought time 0 and
    // the power 1.
    static void ResetBoosterLevels();

    // The stored keys.
    static std::string HighscoreKey(int level);
    static std::string AttemptsCountKey(int level);
    static std::string BoosterLevelKey(BoosterType type);
    static std::string BoosterRewardKey(BoosterType type);
    static std::string CollectableSkinKey(CollectableType type);
};

}  // namespace Gulpa

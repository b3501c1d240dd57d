#pragma once
// More time for the level: a bought level adds its seconds to the running attempt and to the
// stored time bonus that every later level start adds to the clock.
#include "Game/Boosters/UpgradableBooster.h"

namespace Gulpa {

class TimeBooster : public UpgradableBooster {
public:
    TimeBooster() { boosterType = BoosterType::Timer; }

    void ApplyBooster() override;

protected:
    std::string LevelCaption() const override { return "Timer LVL."; }
    std::string RewardText(float reward) const override;
    std::string TapLogLine() const override;
    SoundType BoosterSound() const override { return SoundType::Booster_Time; }
    void GrantAdLevel(float reward) override;
    void AddLastingReward(float reward) override;
};

}  // namespace Gulpa

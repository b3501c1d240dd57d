#pragma once
// More score per swallowed prop: a bought level adds its reward to the stored power, in percent.
#include "Game/Boosters/UpgradableBooster.h"

namespace Gulpa {

class PowerBooster : public UpgradableBooster {
public:
    PowerBooster() { boosterType = BoosterType::Power; }

    void ApplyBooster() override;

protected:
    std::string LevelCaption() const override { return "Power LVL."; }
    std::string RewardText(float reward) const override;
    std::string TapLogLine() const override;
    SoundType BoosterSound() const override { return SoundType::Booster_Power; }
    void GrantAdLevel(float reward) override;
};

}  // namespace Gulpa

#pragma once
// A bigger hole: a bought level scales the hole to the level's reward (the hole stores the scale
// itself) and pulls the booster camera back by one step.
#include "Game/Boosters/UpgradableBooster.h"

namespace Gulpa {

class SizeBooster : public UpgradableBooster {
public:
    SizeBooster() { boosterType = BoosterType::Size; }

    void ApplyBooster() override;

protected:
    std::string LevelCaption() const override { return "Size LVL."; }
    std::string RewardText(float reward) const override;
    std::string TapLogLine() const override;
    SoundType BoosterSound() const override { return SoundType::Booster_Size; }
    void GrantAdLevel(float reward) override;
};

}  // namespace Gulpa

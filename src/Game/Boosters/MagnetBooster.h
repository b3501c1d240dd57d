#pragma once
// The older magnet widget: bought by tap against the profile's fixed coin count, without taking
// any currency; applying fires the magnet booster channel. It listens to no channel and has no
// advertisement route; its texts refresh only through Initialize_Booster.
#include "Game/Boosters/BoosterBase.h"

namespace Gulpa {

class MagnetBooster : public BoosterBase {
public:
    MagnetBooster() { boosterType = BoosterType::Magnet; }

    void ApplyBooster() override;
    void InitilizeBooster() override { UpdateBoosterUi(); }
    void OnTap() override;

protected:
    std::string LevelCaption() const override { return "Magnet LVL."; }
    std::string RewardText(float reward) const override;
};

}  // namespace Gulpa

#pragma once
// The older speed widget: bought by tap against the profile's fixed coin count, without taking
// any currency; applying fires the speed booster channel. It listens to no channel and has no
// advertisement route; its texts refresh on its first frame and through Initialize_Booster.
#include "Game/Boosters/BoosterBase.h"

namespace Gulpa {

class SpeedBooster : public BoosterBase {
public:
    int count = 0;  // kept for the scene data; nothing reads it

    SpeedBooster() { boosterType = BoosterType::Speed; }

    void ApplyBooster() override;
    void InitilizeBooster() override { UpdateBoosterUi(); }
    void OnTap() override;

protected:
    void Start() override { UpdateBoosterUi(); }
    std::string LevelCaption() const override { return "Speed LVL."; }
    std::string RewardText(float reward) const override;
};

}  // namespace Gulpa

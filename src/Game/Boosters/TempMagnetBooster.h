#pragma once
// The hole's magnet for the running attempt; its sound plays before the effect is fired. Shown
// again from the scene, it also restarts its button's polling when an advertisement is loaded.
#include "Game/Boosters/TempBoosterBase.h"

namespace Gulpa {

class TempMagnetBooster : public TempBoosterBase {
public:
    void ApplyTempBooster() override;
    void InitilizeBooster() override;
    void OnTap() override { Use(); }
    void EnableThisButton() override;

protected:
    const char* FiredLogLine() const override { return "TempMagnetBooster Fired"; }
};

}  // namespace Gulpa

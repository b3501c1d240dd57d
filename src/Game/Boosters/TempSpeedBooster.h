#pragma once
// A faster hole for the running attempt: the row's reward is the speed factor.
#include "Game/Boosters/TempBoosterBase.h"

namespace Gulpa {

class TempSpeedBooster : public TempBoosterBase {
public:
    void ApplyTempBooster() override;
    void InitilizeBooster() override;
    void OnTap() override { Use(); }

protected:
    const char* FiredLogLine() const override { return "TempSpeedBooster Fired"; }
};

}  // namespace Gulpa

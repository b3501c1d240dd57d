#pragma once
// Extra seconds on the level clock for the running attempt (the row's reward, truncated).
#include "Game/Boosters/TempBoosterBase.h"

namespace Gulpa {

class TempTimeBooster : public TempBoosterBase {
public:
    void ApplyTempBooster() override;
    void InitilizeBooster() override;
    void OnTap() override { Use(); }

protected:
    const char* FiredLogLine() const override { return "TempTimmerBooster Fired"; }
};

}  // namespace Gulpa

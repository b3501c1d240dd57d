#pragma once
// The records that travel through the event hub: level rows, hole-growth thresholds, the clock
// view's answer and the counts of collected kinds.
#include <memory>

#include "Engine/Core/Object.h"
#include "Kit/Types/OrderedMap.h"
#include "Kit/Types/SharedTypes.h"

namespace Gulpa {

// One level row of the meta tables. Shared by reference: the level controller keeps the rows
// and hands the same record to every asker.
struct GulpaLevelData {
    int LevelIndex = 0;
    float TotalTime = 0.f;  // seconds
    float TargetScore = 0.f;
    int BaseReward = 0;
    int ExtraReward = 0;
};
using GulpaLevelDataRef = std::shared_ptr<GulpaLevelData>;

// A score threshold of the hole's growth and the size factor applied once it is passed.
struct HoleSizeThreshold {
    float ScoreThreshold = 0.f;
    float SizeIncreaseAfterThreshold = 0.f;

    HoleSizeThreshold() = default;
    HoleSizeThreshold(float s, float t) : ScoreThreshold(s), SizeIncreaseAfterThreshold(t) {}
    friend bool operator==(const HoleSizeThreshold&, const HoleSizeThreshold&) = default;
};

// The level clock's view component (built with the hole gameplay).
class ClockView;

// The answer to "which view shows the level clock": empty when no view answers.
struct GetClockViewEventData {
    Engine::Ref<Gulpa::ClockView> ClockView;
};

// Swallowed items per kind, in the order the kinds were first entered. Shared by reference: the
// level controller hands out its live counts.
using CollectedCounts = ZarnKit::OrderedMap<CollectableType, int>;
using CollectedCountsRef = std::shared_ptr<CollectedCounts>;

}  // namespace Gulpa

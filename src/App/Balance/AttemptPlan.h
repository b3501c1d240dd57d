#pragma once
// The (level, run) pairs of a balance run, level by level and run by run; run r plays with seed
// r. A shard K of N takes every N-th pair from the K-th on, so that each slice holds some of
// every level and slices of one run take about as long.
#include <cstdint>
#include <vector>

namespace Gulpa::App {

struct PlannedAttempt {
    int Level = 0;
    std::uint32_t Seed = 1;
};

std::vector<PlannedAttempt> PlanAttempts(int first, int last, int runs, int shardIndex = 1,
                                         int shardCount = 1);

}  // namespace Gulpa::App

/*
 * Lists the pairs of a run and keeps the share that belongs to one shard.
 */
#include "App/Balance/AttemptPlan.h"

namespace Gulpa::App {

std::vector<PlannedAttempt> PlanAttempts(int first, int last, int runs, int shardIndex,
                                         int shardCount) {
    std::vector<PlannedAttempt> plan;
    // Counts across levels without restarting. With 3 runs, shard 2 of 2 keeps pairs 1, 3 and 5:
    // seed 2 of the first level, then seeds 1 and 3 of the next.
    long long pair = 0;
    for (int level = first; level <= last; ++level)
        for (int run = 1; run <= runs; ++run, ++pair)
            if (pair % shardCount == shardIndex - 1)
                plan.push_back({level, static_cast<std::uint32_t>(run)});
    return plan;
}

}  // namespace Gulpa::App

#pragma once
// The balance report: plays every (level, run) pair of the chosen levels in worker processes
// (this program again, one attempt each, from the profile of a player reaching the level, with
// preferences in memory), or merges the attempt files of shards, then writes FILE.json with every
// attempt and FILE.html with the plots, the table and each level's picture. A shard writes only
// its JSON. Returns the exit code: 2 for a request that cannot be met, 1 for bad data or a
// failed worker.
#include "App/CommandLine.h"

namespace Gulpa::App {

int RunBalanceReport(const Options& options);

}  // namespace Gulpa::App

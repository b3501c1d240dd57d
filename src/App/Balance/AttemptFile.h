#pragma once
// The attempt file of a balance run: which bot played which levels how often, the slice of the
// (level, run) pairs it holds, the meta facts it was played with and every attempt, in the order
// of the pairs. Shards of one run merge into the file of the whole run.
#include <filesystem>
#include <string>
#include <vector>

#include "App/Balance/BalanceAttempt.h"
#include "App/Balance/BalanceMeta.h"

namespace Gulpa::App {

struct AttemptFile {
    std::string Bot = "perfect";
    int First = 0;  // the levels played, both included
    int Last = 0;
    int Runs = 1;
    int ShardIndex = 1;  // this file holds slice ShardIndex of ShardCount
    int ShardCount = 1;
    BalanceMeta Meta;
    std::vector<BalanceAttempt> Attempts;
};

// The attempt file beside a report: FILE.html gives FILE.json.
std::filesystem::path AttemptFileFor(const std::filesystem::path& report);

std::string ToJson(const AttemptFile& file);
bool WriteAttemptFile(const std::filesystem::path& path, const AttemptFile& file,
                      std::string& error);
// False with one line naming the file and what is wrong.
bool ReadAttemptFile(const std::filesystem::path& path, AttemptFile& file, std::string& error);
// The whole run from its shards (each slice once, of one run); false with one line when they do
// not make one.
bool MergeShards(const std::vector<AttemptFile>& shards, AttemptFile& whole, std::string& error);
// Puts the attempts in the order of the (level, run) pairs.
void SortAttempts(AttemptFile& file);

}  // namespace Gulpa::App

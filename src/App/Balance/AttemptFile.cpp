/*
 * Turns a balance run into a JSON attempt file and back, and joins the files of its shards into
 * one. Writing goes through ToJson, which lays the header out as indented JSON and adds the
 * attempts one per line. Reading parses the text and then checks the header before the attempts,
 * since each attempt is tested against the level and run ranges the header gives. MergeShards
 * works on files already in memory, compares each with the first and ends by sorting, so the
 * result doesn't depend on the order in which the shards are given.
 */
#include "App/Balance/AttemptFile.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <utility>

#include "Engine/Resources/JsonText.h"

namespace Gulpa::App {

namespace {

// Written under "gulpa_balance" and required there on reading, so a file carrying another number
// is refused before the rest of it is looked at.
constexpr int kFormat = 1;

// Leaves out untouched on failure. A number written with a fraction, such as 3.0, counts as a
// float to the JSON library and is refused.
bool ReadInt(const nlohmann::json& o, const char* key, int& out, std::string& error) {
    const auto it = o.find(key);
    if (it == o.end() || !it->is_number_integer()) {
        error = std::string("\"") + key + "\" " +
                (it == o.end() ? "is missing" : "must be a whole number");
        return false;
    }
    out = it->get<int>();
    return true;
}

// The header and the attempts of the document; error without the file's name.
bool ReadDocument(const nlohmann::json& doc, AttemptFile& file, std::string& error) {
    // The key doubles as the mark of the file type, so other JSON gets this message instead of a
    // complaint about a format number.
    if (!doc.is_object() || !doc.contains("gulpa_balance"))
        return (error = "not a balance attempt file (no \"gulpa_balance\" key)"), false;
    int format = 0;
    if (!ReadInt(doc, "gulpa_balance", format, error))
        return false;
    if (format != kFormat)
        return (error = "format " + std::to_string(format) + " is not format " +
                        std::to_string(kFormat)),
               false;
    const auto bot = doc.find("bot");
    if (bot == doc.end() || !bot->is_string() || (*bot != "perfect" && *bot != "player"))
        return (error = "\"bot\" must be \"perfect\" or \"player\""), false;
    file.Bot = bot->get<std::string>();
    if (!ReadInt(doc, "first_level", file.First, error) ||
        !ReadInt(doc, "last_level", file.Last, error) || !ReadInt(doc, "runs", file.Runs, error) ||
        !ReadInt(doc, "shard", file.ShardIndex, error) ||
        !ReadInt(doc, "shards", file.ShardCount, error))
        return false;
    // Levels count from 0 while runs and shards count from 1. With 3 shards the index may be 1, 2
    // or 3; a single level has First equal to Last.
    if (file.First < 0 || file.Last < file.First || file.Runs < 1 || file.ShardCount < 1 ||
        file.ShardIndex < 1 || file.ShardIndex > file.ShardCount)
        return (error = "the levels, runs or shard numbers are out of range"), false;
    // The error text tells the two failures apart: when the key is absent FromJson is not called
    // and error is still empty. This relies on the caller passing in an empty error.
    if (!doc.contains("meta") || !FromJson(doc["meta"], file.Meta, error))
        return error.empty() ? (error = "\"meta\" is missing", false) : false;
    const auto attempts = doc.find("attempts");
    if (attempts == doc.end() || !attempts->is_array())
        return (error = "\"attempts\" must be an array"), false;
    // The caller's object may hold attempts from an earlier read; they must not mix with these.
    file.Attempts.clear();
    for (std::size_t i = 0; i < attempts->size(); ++i) {
        BalanceAttempt a;
        if (!FromJson((*attempts)[i], a, error))
            return (error = "attempt " + std::to_string(i + 1) + ": " + error), false;
        // The seed of an attempt is its run number, so it lies between 1 and Runs: in a file of 3
        // runs, seed 3 is accepted and seed 4 is refused.
        if (a.Level < file.First || a.Level > file.Last || a.Seed < 1 ||
            a.Seed > static_cast<std::uint32_t>(file.Runs))
            return (error = "attempt " + std::to_string(i + 1) + " (level " +
                            std::to_string(a.Level) + ", seed " + std::to_string(a.Seed) +
                            ") lies outside the levels and runs of the file"),
                   false;
        file.Attempts.push_back(std::move(a));
    }
    return true;
}

}  // namespace

// Only the lower-case endings .html and .htm are replaced. Any other name keeps its ending and
// gets .json added, so out.txt gives out.txt.json and report gives report.json.
std::filesystem::path AttemptFileFor(const std::filesystem::path& report) {
    std::filesystem::path json = report;
    if (json.extension() == ".html" || json.extension() == ".htm")
        json.replace_extension(".json");
    else
        json += ".json";
    return json;
}

std::string ToJson(const AttemptFile& file) {
    nlohmann::ordered_json doc;
    doc["gulpa_balance"] = kFormat;
    doc["bot"] = file.Bot;
    doc["first_level"] = file.First;
    doc["last_level"] = file.Last;
    doc["runs"] = file.Runs;
    doc["shard"] = file.ShardIndex;
    doc["shards"] = file.ShardCount;
    doc["meta"] = ToJsonObject(file.Meta);
    // One attempt a line: the file stays readable with grep and diff.
    std::string text = doc.dump(1);
    // The last brace in the dump closes the whole document. Cutting it off reopens the object, so
    // that the attempts can be appended as its final member and the brace put back after them.
    text.erase(text.rfind('}'));
    text += ",\n \"attempts\": [";
    for (std::size_t i = 0; i < file.Attempts.size(); ++i)
        text += (i ? ",\n  " : "\n  ") + ToJson(file.Attempts[i]);
    // Without attempts the bracket closes on the same line, giving an empty array.
    text += file.Attempts.empty() ? "]\n}\n" : "\n ]\n}\n";
    return text;
}

bool WriteAttemptFile(const std::filesystem::path& path, const AttemptFile& file,
                      std::string& error) {
    // Binary mode keeps the line ends as they are in the text on every platform.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << ToJson(file);
    // Closing flushes the buffer, so a write that fails only at that point still shows in the
    // stream state tested next.
    out.close();
    if (!out) {
        error = path.string() + ": cannot be written";
        return false;
    }
    return true;
}

bool ReadAttemptFile(const std::filesystem::path& path, AttemptFile& file, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": no such file or it cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    Engine::JsonFault fault;
    const std::optional<nlohmann::json> doc = Engine::ParseJson(text.str(), fault);
    if (!doc) {
        error = path.string() + ":" + std::to_string(fault.Line) + ":" +
                std::to_string(fault.Column) + ": not JSON: " + fault.What;
        return false;
    }
    // Starts empty, as ReadDocument needs, and keeps the bare message apart so that the path can
    // be put in front. After a failure file may already be partly filled.
    std::string problem;
    if (!ReadDocument(*doc, file, problem)) {
        error = path.string() + ": " + problem;
        return false;
    }
    return true;
}

// Orders by level first and by seed within a level; attempts with the same pair keep their
// relative order.
void SortAttempts(AttemptFile& file) {
    std::stable_sort(file.Attempts.begin(), file.Attempts.end(),
                     [](const BalanceAttempt& a, const BalanceAttempt& b) {
                         return std::pair(a.Level, a.Seed) < std::pair(b.Level, b.Seed);
                     });
}

// Once there is at least one shard, whole is overwritten before the checks run, so its contents
// mean something only when the result is true.
bool MergeShards(const std::vector<AttemptFile>& shards, AttemptFile& whole, std::string& error) {
    if (shards.empty())
        return (error = "no attempt file to merge"), false;
    const AttemptFile& first = shards.front();
    std::set<int> slices;
    std::set<std::pair<int, std::uint32_t>> pairs;
    whole = first;
    // The merged file counts as slice 1 of 1, the same form as a run that was never split.
    whole.ShardIndex = whole.ShardCount = 1;
    whole.Attempts.clear();
    for (std::size_t i = 0; i < shards.size(); ++i) {
        const AttemptFile& s = shards[i];
        const std::string which = "attempt file " + std::to_string(i + 1);
        if (s.Bot != first.Bot || s.First != first.First || s.Last != first.Last ||
            s.Runs != first.Runs || s.ShardCount != first.ShardCount)
            return (error = which +
                            " is of another run (bot, levels, runs or shard count "
                            "differ from the first file's)"),
                   false;
        // Attempts played with other level facts or prices can't be compared, and the merged file
        // has room for one set only.
        if (s.Meta != first.Meta)
            return (error = which + " was played with another meta file than the first"), false;
        if (!slices.insert(s.ShardIndex).second)
            return (error = "shard " + std::to_string(s.ShardIndex) + "/" +
                            std::to_string(s.ShardCount) + " is given twice"),
                   false;
        // The set spans all the shards, so a (level, seed) pair that turns up a second time stops
        // the merge instead of counting twice.
        for (const BalanceAttempt& a : s.Attempts) {
            if (!pairs.insert({a.Level, a.Seed}).second)
                return (error = "level " + std::to_string(a.Level) + " seed " +
                                std::to_string(a.Seed) + " is in more than one file"),
                       false;
            whole.Attempts.push_back(a);
        }
    }
    // Duplicates were refused above, so what is left to find is a gap: with 3 shards and slices 1
    // and 3 given, k = 2 reports shard 2/3 as missing.
    for (int k = 1; k <= first.ShardCount; ++k)
        if (!slices.contains(k))
            return (error = "shard " + std::to_string(k) + "/" + std::to_string(first.ShardCount) +
                            " is missing"),
                   false;
    // The shards were appended one after another, while their pairs interleave across the run.
    SortAttempts(whole);
    return true;
}

}  // namespace Gulpa::App

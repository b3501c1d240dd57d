// Committed writes and reads per second on the SQLite preference store, in a temporary folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Prefs/SqlitePreferenceStore.h"

namespace {

constexpr int KeyCount = 1000;

class BenchFolder {
public:
    BenchFolder()
        : _path(std::filesystem::temp_directory_path() /
                ("gulpa-prefs-bench-" + std::to_string(::getpid()))) {
        // Clears whatever an earlier process with the same id could have left behind when killed,
        // so the store opens on an empty folder.
        std::filesystem::remove_all(_path);
    }
    ~BenchFolder() { std::filesystem::remove_all(_path); }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

std::vector<std::u16string> Keys() {
    std::vector<std::u16string> keys;
    for (int i = 0; i < KeyCount; ++i) {
        std::u16string key = u"progress.level.";
        // The index is never negative, so to_string gives only ASCII digits and each char widens
        // to the same UTF-16 unit: 42 gives "progress.level.42".
        for (char c : std::to_string(i))
            key.push_back(static_cast<char16_t>(c));
        keys.push_back(std::move(key));
    }
    return keys;
}

// A value the size of a typical scrambled entry.
const std::u16string Value(48, u'\u00E9');

// Every iteration is one committed transaction (autocommit), as in the game.
void BM_PrefsSqliteCommittedWrite(benchmark::State& state) {
    // Declared before the store so that it is destroyed after it: the folder is removed only once
    // the store variable is gone.
    BenchFolder folder;
    auto store = Engine::SqlitePreferenceStore::Open(folder.Path());
    const auto keys = Keys();
    std::size_t i = 0;
    for (auto _ : state) {
        store->SetString(keys[i], Value);
        // Wraps from 999 to 0, so the first 1000 writes of a run add keys and later ones overwrite
        // them with the same value.
        i = (i + 1) % keys.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsSqliteCommittedWrite);

void BM_PrefsSqliteRead(benchmark::State& state) {
    BenchFolder folder;
    auto store = Engine::SqlitePreferenceStore::Open(folder.Path());
    const auto keys = Keys();
    // Filled before the timed loop, so the writes are not measured and the reads ask for keys
    // already written.
    for (const auto& key : keys)
        store->SetString(key, Value);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->GetString(keys[i]));
        i = (i + 1) % keys.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsSqliteRead);

}  // namespace

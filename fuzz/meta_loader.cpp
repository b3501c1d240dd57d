// The meta file (CSV of several tables) as the game reads it: every table bound, so that rows
// reach the level, threshold, camera and booster row readers.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "Game/Data/BoosterTables.h"
#include "Game/DataLoader/MetaLoader.h"

using ZarnKit::DataLoader::MetaLoader;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    GulpaFuzz::QuietLog();
    MetaLoader::BindMetaTables();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = GulpaFuzz::AsText(data, size);
    MetaLoader::LoadDataUsingCSV(text, "fuzz.csv");
    MetaLoader::CountLevelRows(text);
    // The booster tables keep every row they are given; each input starts from empty ones.
    Gulpa::BoosterTables::ClearBoosterData();
    Gulpa::BoosterTables::ClearTempBoosterData();
    return 0;
}

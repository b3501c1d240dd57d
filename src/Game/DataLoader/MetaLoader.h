#pragma once
// The meta file: several comma-separated tables one after another (levels, hole-growth
// thresholds, camera steps, permanent and temporary booster tables). MetaLoader reads it and
// hands every row to the part that owns its table: level, threshold and camera rows go out on the
// event hub, booster rows into the booster tables.
//
// The text comes from the cache folder's "metaData.csv" when that file exists (and holds at least
// one level row), otherwise from the built-in resource "Files/MetaSheet". Its blocks are:
//
//   [MARKER],...        the first field names the table; further fields are ignored
//   header line         always skipped
//   data lines...       handed to the table's row handler (unknown markers: skipped)
//   [END]               ends the block; the next line is read as the next marker
//
// Lines end with LF, CR or CR LF; fields are split at "," with no quoting and are not trimmed; a
// block without an end line runs to the end of the text. A malformed row (too few columns, a
// number that does not read, an unknown name) is logged with its file and line and skipped.
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace ZarnKit::DataLoader {

using MetaRow = std::span<const std::string_view>;
using RowHandler = void (*)(MetaRow fields);
using MetaTableMap = std::map<std::string, RowHandler, std::less<>>;

class MetaLoader {
public:
    MetaLoader() = delete;

    // Markers and their row handlers; LevelData holds the level and the threshold tables.
    static const MetaTableMap LevelData;
    static const MetaTableMap CameraData;
    static const MetaTableMap BoosterDataTable;
    static const MetaTableMap TempBoosterDataTable;

    // BindMetaTables, then reads the meta text and delivers every row. The permanent booster
    // tables are emptied first, so that reading the file again gives the same tables.
    static void LoadData();
    // Merges the public maps, in the order above, into the registry without overwriting a marker
    // already present. Repeated calls change nothing.
    static void BindMetaTables();
    // The meta text: the downloaded file when present, otherwise the built-in one (empty, with
    // an error, when that is missing too).
    static std::string LoadResourcesMetaFileData();
    // Walks the blocks of text and hands each data row of a bound table to its handler. source
    // names the text in diagnostics.
    static void LoadDataUsingCSV(std::string_view text, std::string_view source = "meta file");

    static void LoadLevelData(MetaRow fields);
    static void LoadHoleSizeThreshData(MetaRow fields);
    static void LoadCameraData(MetaRow fields);
    static void LoadBoosterData(MetaRow fields);
    static void LoadTempBoosterData(MetaRow fields);

    // Number of markers in the registry.
    static std::size_t BoundTableCount();
    // The number of rows of the level table in text that read as level rows.
    static int CountLevelRows(std::string_view text);

    // Rows delivered and skipped by the last LoadDataUsingCSV.
    struct Report {
        std::string Source;
        int LevelRows = 0;
        int ThresholdRows = 0;
        int CameraRows = 0;
        int BoosterRows = 0;
        int TempBoosterRows = 0;
        int SkippedRows = 0;
    };
    static const Report& LastReport();

    // Empties the registry and the report (tests).
    static void Reset();
};

}  // namespace ZarnKit::DataLoader

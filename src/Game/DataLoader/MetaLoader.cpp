/*
 * Turns a text of several comma-separated tables into game data, passing rows on as events or
 * adding them to the booster tables. LoadData drives this: it binds the handlers, picks the
 * downloaded or built-in text, clears the booster data, walks the blocks and then checks for
 * tables that stayed empty. WalkBlocks cuts the text, the registry maps a marker to its handler,
 * and the handler reads its columns through IntAt, FloatAt and EnumAt. Registry, report and row
 * context are shared statics without locking, so two loads must not overlap. Fields are views into
 * the text, which has to outlive the walk.
 */
#include "Game/DataLoader/MetaLoader.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "Engine/Log/Debug.h"
#include "Engine/Resources/Resources.h"
#include "Game/Data/BoosterTables.h"
#include "Kit/Events/EventManager.h"
#include "Kit/Log/LogSystem.h"
#include "Kit/Types/Records.h"
#include "Kit/Utility/Utility.h"

namespace ZarnKit::DataLoader {

namespace {

constexpr std::string_view kEndMarker = "[END]";
constexpr std::string_view kLevelMarker = "[LEVEL DATA]";
constexpr std::string_view kBuiltInMeta = "Files/MetaSheet";

// The registry stays empty until BindMetaTables fills it, and Reset empties it again. The map
// compares with std::less<>, so a string_view marker can be looked up without building a string.
MetaTableMap& AllMetaTables() {
    static MetaTableMap tables;
    return tables;
}

// More than statistics: LoadLevelData takes LevelRows as the index it expects on the next row, and
// CheckDeliveredTables judges the load by these counts.
MetaLoader::Report& CurrentReport() {
    static MetaLoader::Report report;
    return report;
}

// Where the row being handled comes from, for diagnostics.
struct RowContext {
    // A view of the report's Source string, so it must be set again whenever that string is
    // replaced.
    std::string_view Source;
    std::size_t Line = 0;
    // Kept here because a handler is a plain function that sees one row at a time. It means
    // nothing until HasPreviousThreshold is true.
    float PreviousThreshold = 0.f;
    bool HasPreviousThreshold = false;
};

RowContext& Context() {
    static RowContext context;
    return context;
}

std::string Where() {
    return std::string(Context().Source) + ":" + std::to_string(Context().Line);
}

// Counts the row as skipped, so it may run only once per dropped row. The handlers keep to this by
// returning at the first fault: a row with two bad numbers adds 1 to SkippedRows, and only the
// first is logged.
void Malformed(std::string_view table, const std::string& expected) {
    ++CurrentReport().SkippedRows;
    Engine::Debug::LogError(Where() + ": " + std::string(table) + " row: expected " + expected +
                            "; row skipped");
}

// For values that read correctly but look odd. SkippedRows stays as it is and the caller still
// delivers the row.
void Suspicious(std::string_view table, const std::string& what) {
    Engine::Debug::LogWarning(Where() + ": " + std::string(table) + " row: " + what);
}

// Must pass before a column is read, since IntAt, FloatAt and EnumAt index the row without a
// bounds check. Extra columns are accepted and ignored.
bool HasColumns(std::string_view table, MetaRow fields, std::size_t needed) {
    if (fields.size() >= needed)
        return true;
    Malformed(table, std::to_string(needed) + " columns, got " + std::to_string(fields.size()));
    return false;
}

// Columns count from 0, in the argument and in the logged message alike. An empty result means the
// fault is already reported, so the caller just returns.
std::optional<int> IntAt(std::string_view table, MetaRow fields, std::size_t column,
                         std::string_view meaning) {
    if (auto value = Utility::TryToInt(fields[column]))
        return value;
    Malformed(table, "an integer in column " + std::to_string(column) + " (" +
                         std::string(meaning) + "), got '" + std::string(fields[column]) + "'");
    return std::nullopt;
}

std::optional<float> FloatAt(std::string_view table, MetaRow fields, std::size_t column,
                             std::string_view meaning) {
    if (auto value = Utility::TryToFloat(fields[column]))
        return value;
    Malformed(table, "a number in column " + std::to_string(column) + " (" + std::string(meaning) +
                         "), got '" + std::string(fields[column]) + "'");
    return std::nullopt;
}

// The names text goes into the message only; ParseEnum decides what is accepted. A new enum value
// therefore needs its name added to the list constants below by hand.
template <class E>
std::optional<E> EnumAt(std::string_view table, MetaRow fields, std::size_t column,
                        std::string_view names) {
    if (auto value = Gulpa::ParseEnum<E>(fields[column]))
        return value;
    Malformed(table, "one of " + std::string(names) + " in column " + std::to_string(column) +
                         ", got '" + std::string(fields[column]) + "'");
    return std::nullopt;
}

constexpr std::string_view kBoosterNames = "Timer, Magnet, Speed, Size, Power";
constexpr std::string_view kCostNames = "AdBased, CoinBased, GemBased";
constexpr std::string_view kTempBoosterNames = "ExtraTime, Magnet, Speed";

// Reads text line by line: a line ends at LF, CR or CR LF; text after the last line end is a last
// line only when it is not empty.
class LineReader {
public:
    explicit LineReader(std::string_view text) : _text(text) {}

    // Returns views into the text, never copies, so a line stays valid after the next call.
    // "a\n\nb" gives "a", an empty line and "b", while "a\n" gives just "a".
    bool Next(std::string_view& line) {
        if (_pos >= _text.size())
            return false;
        const std::size_t end = _text.find_first_of("\r\n", _pos);
        ++_line;
        if (end == std::string_view::npos) {
            line = _text.substr(_pos);
            _pos = _text.size();
            return true;
        }
        line = _text.substr(_pos, end - _pos);
        _pos = end + 1;
        if (_text[end] == '\r' && _pos < _text.size() && _text[_pos] == '\n')
            ++_pos;
        return true;
    }
    std::size_t LineNumber() const { return _line; }

private:
    std::string_view _text;
    std::size_t _pos = 0;
    std::size_t _line = 0;
};

// Yields at least one field, which lets WalkBlocks read fields[0] unchecked: an empty line gives
// one empty field, and "a,,b" gives "a", "" and "b". The caller's vector is cleared and reused, so
// a row handed out earlier does not survive the next call.
void Split(std::string_view line, std::vector<std::string_view>& fields) {
    fields.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return;
        }
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

// Without a comma, find returns npos and substr keeps the whole line.
std::string_view FirstField(std::string_view line) {
    return line.substr(0, line.find(','));
}

// Walks the blocks of text; onRow(marker, fields, line) for every data line, onStrayMarker(marker,
// line) for a marker line that does not look like a marker at all (an empty line or a comment in
// a marker's place, which swallows the block that follows).
template <class OnRow, class OnStray>
void WalkBlocks(std::string_view text, OnRow&& onRow, OnStray&& onStrayMarker) {
    LineReader reader(text);
    std::vector<std::string_view> fields;
    std::string_view line;
    while (reader.Next(line)) {
        const std::string_view marker = FirstField(line);
        // Saved now because reading the header moves the line number on, and a warning should
        // point at the marker.
        const std::size_t markerLine = reader.LineNumber();
        if (!reader.Next(line))
            return;
        if (FirstField(line) == kEndMarker)
            continue;  // the header line ended the block
        // A blank line between two blocks ends up here: it is taken as the marker, the real
        // "[LEVEL DATA]" line as its header, and the true header and rows are then passed on under
        // the blank marker. A blank line at the very end of the text does no harm, as no header
        // follows it.
        if (!marker.starts_with('['))
            onStrayMarker(marker, markerLine);
        while (true) {
            if (!reader.Next(line))
                return;
            Split(line, fields);
            // Compared exactly, without trimming, so " [END]" with a leading space is an ordinary
            // data row and the block runs on.
            if (fields[0] == kEndMarker)
                break;
            onRow(marker, MetaRow(fields), reader.LineNumber());
        }
    }
}

// An empty Source means that no text was found; LoadData tests it instead of Text.
struct MetaText {
    std::string Text;
    std::string Source;
};

// Opened in binary mode so that line ends reach LineReader unchanged. An empty file gives an empty
// string, not nullopt, and ChooseMetaText then turns it down for having no level rows.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return text.str();
}

MetaText BuiltInMetaText() {
    const auto file = Engine::Resources::Resolve(kBuiltInMeta);
    auto text = Engine::Resources::LoadText(kBuiltInMeta);
    // Both are needed: the text to read, and the resolved path to name it in diagnostics.
    if (!file || !text) {
        Engine::Debug::LogError("MetaLoader: the built-in resource '" + std::string(kBuiltInMeta) +
                                "' is missing from " + Engine::Resources::Root().string() +
                                "; no levels, thresholds, camera steps or booster tables");
        return {};
    }
    return {std::move(*text), file->string()};
}

MetaText ChooseMetaText() {
    const std::string path = Utility::GetPathForDownloadMeta();
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing, which leads to
    // the built-in text.
    if (std::filesystem::is_regular_file(path, ec)) {
        Log::LogSystem::Log(Log::LogType::Log, " >>>>>> Loaded File: " + path);
        if (auto text = ReadWholeFile(path)) {
            // One readable level row is enough to accept the download. Other tables are not
            // checked here, so a file with levels but no camera rows is still chosen and the gap
            // is reported after loading.
            if (MetaLoader::CountLevelRows(*text) > 0)
                return {std::move(*text), path};
            Engine::Debug::LogWarning("MetaLoader: the downloaded meta file " + path +
                                      " holds no level rows; using the built-in meta file");
        } else {
            Engine::Debug::LogWarning("MetaLoader: the downloaded meta file " + path +
                                      " cannot be read; using the built-in meta file");
        }
    }
    return BuiltInMetaText();
}

// Faults of the delivered tables that the game cannot play around.
void CheckDeliveredTables(const MetaLoader::Report& report) {
    const std::string& source = report.Source;
    if (report.LevelRows == 0)
        Engine::Debug::LogError(source + ": no level rows");
    if (report.ThresholdRows == 0)
        Engine::Debug::LogWarning(source + ": no hole size thresholds");
    if (report.CameraRows == 0)
        Engine::Debug::LogError(source + ": no camera steps");
    using Gulpa::BoosterTables;
    // Boosters are checked in the tables themselves rather than through the report, because
    // BoosterRows is one total for all types and cannot show which type is absent.
    for (const auto type :
         {Gulpa::BoosterType::Timer, Gulpa::BoosterType::Size, Gulpa::BoosterType::Power,
          Gulpa::BoosterType::Speed, Gulpa::BoosterType::Magnet}) {
        const int levels = BoosterTables::GetNoLevels(type);
        if (levels == 0) {
            Engine::Debug::LogWarning(source + ": no booster rows for '" + ToString(type) + "'");
        } else if (BoosterTables::GetBoosterData(type, levels).Cost != -1) {
            Engine::Debug::LogWarning(source + ": the booster table of '" + ToString(type) +
                                      "' does not end with a row of cost -1");
        }
    }
    for (const auto type : {Gulpa::TempBoosterType::ExtraTime, Gulpa::TempBoosterType::Magnet,
                            Gulpa::TempBoosterType::Speed}) {
        if (!Gulpa::BoosterTables::HasTempBoosterData(type))
            Engine::Debug::LogWarning(source + ": no temporary booster row for '" + ToString(type) +
                                      "'");
    }
}

// With report false the row is judged without logging or counting, for CountLevelRows; with report
// true the first fault goes through Malformed.
std::optional<Gulpa::GulpaLevelData> ParseLevelRow(MetaRow fields, bool report) {
    const std::string_view table = kLevelMarker;
    if (fields.size() < 5) {
        if (report)
            HasColumns(table, fields, 5);
        return std::nullopt;
    }
    // Tests all five columns beforehand, so that the IntAt calls below cannot fail and therefore
    // cannot log or change SkippedRows during a silent pass.
    if (!report) {
        for (std::size_t i = 0; i < 5; ++i)
            if (!Utility::TryToInt(fields[i]))
                return std::nullopt;
    }
    const auto index = IntAt(table, fields, 0, "level index");
    if (!index)
        return std::nullopt;
    const auto time = IntAt(table, fields, 1, "total time in seconds");
    if (!time)
        return std::nullopt;
    const auto target = IntAt(table, fields, 2, "target score");
    if (!target)
        return std::nullopt;
    const auto baseReward = IntAt(table, fields, 3, "base reward");
    if (!baseReward)
        return std::nullopt;
    const auto extraReward = IntAt(table, fields, 4, "extra reward");
    if (!extraReward)
        return std::nullopt;
    Gulpa::GulpaLevelData row;
    row.LevelIndex = *index;
    // Read as an integer and stored as a float, which is exact up to 16777216; larger values may
    // be rounded.
    row.TotalTime = static_cast<float>(*time);
    row.TargetScore = static_cast<float>(*target);
    row.BaseReward = *baseReward;
    row.ExtraReward = *extraReward;
    return row;
}

}  // namespace

// Keys must equal the first field of the marker line, brackets included. "[LEVEL DATA]" must also
// match kLevelMarker, or CountLevelRows would find no rows and every downloaded file would be
// turned down.
const MetaTableMap MetaLoader::LevelData = {
    {"[LEVEL DATA]", &MetaLoader::LoadLevelData},
    {"[HOLE SIZE]", &MetaLoader::LoadHoleSizeThreshData},
};
const MetaTableMap MetaLoader::CameraData = {{"[CAMERA DATA]", &MetaLoader::LoadCameraData}};
const MetaTableMap MetaLoader::BoosterDataTable = {
    {"[BOOSTER DATA]", &MetaLoader::LoadBoosterData}};
const MetaTableMap MetaLoader::TempBoosterDataTable = {
    {"[TEMP BOOSTER DATA]", &MetaLoader::LoadTempBoosterData}};

void MetaLoader::LoadData() {
    BindMetaTables();
    const MetaText meta = ChooseMetaText();
    // Returning before the clear below leaves the booster data of an earlier load in place when
    // there is no text at all.
    if (meta.Source.empty())
        return;  // nothing to read; already reported
    Gulpa::BoosterTables::ClearBoosterData();
    LoadDataUsingCSV(meta.Text, meta.Source);
    CheckDeliveredTables(CurrentReport());
}

void MetaLoader::BindMetaTables() {
    for (const MetaTableMap* table :
         {&LevelData, &CameraData, &BoosterDataTable, &TempBoosterDataTable})
        Utility::AddDictionaryElementInDictionary(AllMetaTables(), table);
}

std::string MetaLoader::LoadResourcesMetaFileData() {
    return ChooseMetaText().Text;
}

// Starts a fresh report and context, then dispatches rows. It does not bind the tables itself:
// with an empty registry every row is passed over in silence.
void MetaLoader::LoadDataUsingCSV(std::string_view text, std::string_view source) {
    Report& report = CurrentReport();
    report = Report{};
    report.Source = std::string(source);
    RowContext& context = Context();
    context = RowContext{};
    // Points at the report's own copy of the name, so the report has to be reset and filled before
    // this line.
    context.Source = report.Source;
    const MetaTableMap& tables = AllMetaTables();
    WalkBlocks(
        text,
        [&](std::string_view marker, MetaRow fields, std::size_t line) {
            const auto it = tables.find(marker);
            // Rows under an unbound marker are neither logged nor counted as skipped.
            if (it == tables.end())
                return;
            context.Line = line;
            it->second(fields);
        },
        [&](std::string_view marker, std::size_t line) {
            Engine::Debug::LogWarning(report.Source + ":" + std::to_string(line) + ": '" +
                                      std::string(marker) +
                                      "' stands where a table marker is expected; every line up "
                                      "to the next [END] is skipped with it");
        });
}

// Compares the marker directly instead of using the registry, so it works before binding and fires
// no events. Stray markers are ignored here because loading the chosen text walks it again and
// reports them.
int MetaLoader::CountLevelRows(std::string_view text) {
    int count = 0;
    WalkBlocks(
        text,
        [&](std::string_view marker, MetaRow fields, std::size_t) {
            if (marker == kLevelMarker && ParseLevelRow(fields, false))
                ++count;
        },
        [](std::string_view, std::size_t) {});
    return count;
}

void MetaLoader::LoadLevelData(MetaRow fields) {
    const auto row = ParseLevelRow(fields, true);
    if (!row)
        return;
    Report& report = CurrentReport();
    // LevelRows still counts only the rows delivered before this one. If the rows are 0, 1 and 2
    // and row 1 is malformed, row 2 is compared with 1 and gets a warning, yet is delivered.
    if (row->LevelIndex != report.LevelRows)
        Suspicious(kLevelMarker, "level index " + std::to_string(row->LevelIndex) +
                                     " is not the row's position " +
                                     std::to_string(report.LevelRows));
    if (row->TotalTime <= 0.f || row->TargetScore <= 0.f)
        Suspicious(kLevelMarker, "total time and target score should be above 0");
    ++report.LevelRows;
    Events::EventManager::DoFireAddLevelDataEvent(std::make_shared<Gulpa::GulpaLevelData>(*row));
}

// Column 0 is not read, but it counts towards the three columns required.
void MetaLoader::LoadHoleSizeThreshData(MetaRow fields) {
    constexpr std::string_view table = "[HOLE SIZE]";
    if (!HasColumns(table, fields, 3))
        return;
    const auto threshold = FloatAt(table, fields, 1, "score threshold");
    if (!threshold)
        return;
    const auto factor = FloatAt(table, fields, 2, "size increase after the threshold");
    if (!factor)
        return;
    RowContext& context = Context();
    // Equal values warn too. The comparison is with the row just before, not the highest so far:
    // 100, 80, 90 warns at 80 but not at 90.
    if (context.HasPreviousThreshold && *threshold <= context.PreviousThreshold)
        Suspicious(table, "thresholds should rise from row to row");
    if (*factor <= 0.f)
        Suspicious(table, "a size factor of 0 or less makes the hole vanish");
    context.PreviousThreshold = *threshold;
    context.HasPreviousThreshold = true;
    ++CurrentReport().ThresholdRows;
    Events::EventManager::DoFireAddHoleSizeThreshData(
        Gulpa::HoleSizeThreshold(*threshold, *factor));
}

// Both scales must read before the event fires, so a listener gets a complete pair for each step.
// Column 0 is not read.
void MetaLoader::LoadCameraData(MetaRow fields) {
    constexpr std::string_view table = "[CAMERA DATA]";
    if (!HasColumns(table, fields, 3))
        return;
    const auto boosterScale = FloatAt(table, fields, 1, "booster camera scale");
    if (!boosterScale)
        return;
    const auto gameplayScale = FloatAt(table, fields, 2, "gameplay camera scale");
    if (!gameplayScale)
        return;
    if (*boosterScale <= 0.f || *gameplayScale <= 0.f)
        Suspicious(table, "camera scales should be above 0");
    ++CurrentReport().CameraRows;
    Events::EventManager::DoFireAddCameraDataEvent(*boosterScale, *gameplayScale);
}

void MetaLoader::LoadBoosterData(MetaRow fields) {
    constexpr std::string_view table = "[BOOSTER DATA]";
    if (!HasColumns(table, fields, 5))
        return;
    const auto type = EnumAt<Gulpa::BoosterType>(table, fields, 1, kBoosterNames);
    if (!type)
        return;
    const auto costType = EnumAt<Gulpa::BoosterCostType>(table, fields, 2, kCostNames);
    if (!costType)
        return;
    const auto cost = IntAt(table, fields, 3, "cost");
    if (!cost)
        return;
    const auto reward = FloatAt(table, fields, 4, "reward");
    if (!reward)
        return;
    // -1 is let through because CheckDeliveredTables expects it as the cost of a table's last row;
    // -2 warns, and the row is still added.
    if (*cost < -1)
        Suspicious(table, "a cost below -1 is not a price");
    ++CurrentReport().BoosterRows;
    Gulpa::BoosterTables::AddBoosterData(*type,
                                         Gulpa::Booster_DataModel(*costType, *cost, *reward));
}

// The type is in column 0 here, while a permanent booster row has it in column 1, and there is no
// cost amount to read.
void MetaLoader::LoadTempBoosterData(MetaRow fields) {
    constexpr std::string_view table = "[TEMP BOOSTER DATA]";
    if (!HasColumns(table, fields, 3))
        return;
    const auto type = EnumAt<Gulpa::TempBoosterType>(table, fields, 0, kTempBoosterNames);
    if (!type)
        return;
    const auto costType = EnumAt<Gulpa::BoosterCostType>(table, fields, 1, kCostNames);
    if (!costType)
        return;
    const auto reward = FloatAt(table, fields, 2, "reward");
    if (!reward)
        return;
    ++CurrentReport().TempBoosterRows;
    Gulpa::BoosterTables::AddTempBoosterData(
        Gulpa::TempBooster_DataModel(*type, *costType, *reward));
}

std::size_t MetaLoader::BoundTableCount() {
    return AllMetaTables().size();
}

const MetaLoader::Report& MetaLoader::LastReport() {
    return CurrentReport();
}

// The context is reset along with the report because its Source is a view of the report's string.
// Tables must be bound again before the next direct LoadDataUsingCSV.
void MetaLoader::Reset() {
    AllMetaTables().clear();
    CurrentReport() = Report{};
    Context() = RowContext{};
}

}  // namespace ZarnKit::DataLoader

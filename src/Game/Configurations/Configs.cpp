/*
 * Reads the four configuration assets from JSON into plain structs and publishes them through the
 * static fields of Configs. LoadConfigs asks a cache keyed by resource path, which calls the
 * matching reader only on the first request. Each reader starts from a default struct, overwrites
 * what the document supplies and returns the struct in every case, so a failed load still gives a
 * usable object. The game configuration additionally loads the content of each listed level and
 * compares the kinds placed there with the kinds listed for it.
 */
#include "Game/Configurations/Configs.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Game/Data/AssetDocument.h"
#include "Game/Data/JsonReader.h"

namespace ZarnKit::Configurations {

namespace {

using Gulpa::JsonReader;
using Json = nlohmann::json;

// The assets loaded in this run, by resource path.
std::map<std::string, std::shared_ptr<void>, std::less<>>& LoadedAssets() {
    // Entries of different types share the map as shared_ptr<void>, which still destroys each
    // object as its real type. The transparent std::less<> allows a lookup by string_view without
    // building a string.
    static std::map<std::string, std::shared_ptr<void>, std::less<>> assets;
    return assets;
}

// The cast back to T is unchecked, so a path must be requested with the same type every time.
// Whatever the reader returns is cached, defaults after a failed load included: the document is
// not tried again until Reset.
template <class T>
std::shared_ptr<T> SharedAsset(std::string_view resourcePath, T (*read)(std::string_view)) {
    auto& assets = LoadedAssets();
    if (const auto it = assets.find(resourcePath); it != assets.end())
        return std::static_pointer_cast<T>(it->second);
    auto asset = std::make_shared<T>(read(resourcePath));
    assets.emplace(std::string(resourcePath), asset);
    return asset;
}

// An object of text fields only: every key must be one of them.
void ReadStrings(JsonReader& reader, const Json& root,
                 std::initializer_list<std::pair<std::string_view, std::string*>> fields) {
    // The accepted names come from the same list as the targets, so a field added by the caller is
    // both allowed and read.
    std::vector<std::string_view> names;
    for (const auto& [name, field] : fields)
        names.push_back(name);
    reader.CheckKeys(root, "", names);
    // The current value is passed as the fallback, which keeps the struct's default for a key that
    // is absent.
    for (const auto& [name, field] : fields)
        *field = reader.String(root, "", name, *field);
}

// The name occurs on two levels of the document: the outer LevelCollectables is an array of
// objects, one per level, and each object has its own LevelCollectables array of kinds.
void ReadLevelCollectables(JsonReader& reader, const Json& root, GulpaGameConfig& config) {
    const Json* list = reader.Member(root, "", "LevelCollectables", true);
    if (!list || !reader.ExpectArray(*list, "/LevelCollectables"))
        return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string path = JsonReader::Join("/LevelCollectables", i);
        LevelCollectableData entry;
        const Json& value = (*list)[i];
        if (reader.ExpectObject(value, path)) {
            reader.CheckKeys(value, path, {"LevelCollectables"});
            const Json* kinds = reader.Member(value, path, "LevelCollectables", true);
            const std::string kindsPath = JsonReader::Join(path, "LevelCollectables");
            if (kinds && reader.ExpectArray(*kinds, kindsPath)) {
                for (std::size_t k = 0; k < kinds->size(); ++k) {
                    const std::string kindPath = JsonReader::Join(kindsPath, k);
                    // A kind that cannot be read costs only itself; the others of the level are
                    // kept.
                    const auto kind = reader.Kind((*kinds)[k], kindPath);
                    if (!kind)
                        continue;
                    // Keeps the rule that a level lists each kind once. The first occurrence
                    // decides the position, so the order of the file is preserved.
                    if (std::find(entry.LevelCollectables.begin(), entry.LevelCollectables.end(),
                                  *kind) != entry.LevelCollectables.end()) {
                        reader.Error(kindPath, "the kind " + Gulpa::ToString(*kind) +
                                                   " is listed twice; the second is dropped");
                        continue;
                    }
                    entry.LevelCollectables.push_back(*kind);
                }
            }
        }
        // An entry stays even when empty, so that the following entries keep their levels.
        config.LevelCollectables.push_back(std::move(entry));
    }
}

// The position in LevelData is the level's index, and unusable entries leave no gap: if the second
// of four paths fails, the third becomes level 1 and the fourth level 2.
void ReadLevels(JsonReader& reader, const Json& root, GulpaGameConfig& config) {
    const Json* list = reader.Member(root, "", "LevelData", true);
    if (!list || !reader.ExpectArray(*list, "/LevelData"))
        return;
    // An upper bound, as skipped entries only make the result shorter.
    config.LevelData.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string path = JsonReader::Join("/LevelData", i);
        const auto resource = reader.String((*list)[i], path);
        if (!resource)
            continue;
        auto level = Gulpa::LoadLevelContent(*resource);
        if (!level) {
            reader.Error(path, "the level content '" + *resource +
                                   "' cannot be used; the later levels move up by one");
            continue;
        }
        config.LevelData.push_back(std::move(*level));
    }
}

// Every kind placed in a level should be listed for it, or the boss fight would offer no
// shooter for it before the first one is swallowed.
void CheckLevelKinds(JsonReader& reader, const GulpaGameConfig& config) {
    // Nothing to compare with; the return also protects the size() - 1 below, which would wrap
    // around to a huge index for an empty list.
    if (config.LevelCollectables.empty())
        return;
    for (std::size_t i = 0; i < config.LevelData.size(); ++i) {
        // Levels beyond the end of the list share its last entry: with 3 entries, level 5 is
        // compared with entry min(5, 2) = 2.
        const auto& listed =
            config.LevelCollectables[std::min(i, config.LevelCollectables.size() - 1)]
                .LevelCollectables;
        std::string missing;
        // Walks the enum by number, which relies on the kinds running from 0 without gaps and on
        // SMG being the last. A kind added after SMG would not be compared until this bound is
        // moved.
        for (int k = 0; k <= static_cast<int>(Gulpa::CollectableType::SMG); ++k) {
            const auto kind = static_cast<Gulpa::CollectableType>(k);
            const bool placed =
                std::any_of(config.LevelData[i].Props.begin(), config.LevelData[i].Props.end(),
                            [&](const Gulpa::LevelProp& p) { return p.Kind == kind; });
            if (placed && std::find(listed.begin(), listed.end(), kind) == listed.end())
                missing += (missing.empty() ? "" : ", ") + Gulpa::ToString(kind);
        }
        // One warning per level names all its missing kinds together; the configuration itself is
        // not changed.
        if (!missing.empty())
            reader.Warning(JsonReader::Join("/LevelCollectables", i),
                           "level " + std::to_string(i) + " (" + config.LevelData[i].File +
                               ") places kinds that are not listed for it: " + missing);
    }
}

}  // namespace

// A repeated call hands out the same objects and does not read the documents again, so pointers
// taken earlier still refer to the current assets.
void Configs::LoadConfigs() {
    AppConfigs = SharedAsset<AppConfig>("Assets/AppConfigs", &ReadAppConfig);
    GulpaGameConfigs =
        SharedAsset<GulpaGameConfig>("Assets/GulpaGameConfigs", &ReadGulpaGameConfig);
    RemoteAppConfigs =
        SharedAsset<RemoteAppConfig>("Assets/RemoteAppConfigs", &ReadRemoteAppConfig);
    ViewConfigs = SharedAsset<ViewConfig>("Assets/ViewConfigs", &ReadViewConfig);
}

// A missing document and a root that is not an object both end early with the default struct.
AppConfig Configs::ReadAppConfig(std::string_view resourcePath) {
    AppConfig config;
    auto document = Gulpa::LoadAssetDocument(resourcePath);
    if (!document)
        return config;
    JsonReader reader(document->File);
    const Json& root = document->Json;
    if (!reader.ExpectObject(root, ""))
        return config;
    ReadStrings(reader, root,
                {{"AdSdkKey", &config.AdSdkKey},
                 {"AndroidBannerId", &config.AndroidBannerId},
                 {"AndroidInterstitialId", &config.AndroidInterstitialId},
                 {"AndroidRewardedId", &config.AndroidRewardedId},
                 {"AndroidAppOpenId", &config.AndroidAppOpenId},
                 {"IosBannerId", &config.IosBannerId},
                 {"IosInterstitialId", &config.IosInterstitialId},
                 {"IosRewardedId", &config.IosRewardedId},
                 {"IosAppOpenId", &config.IosAppOpenId},
                 {"AttributionDevKey", &config.AttributionDevKey},
                 {"IosAppStoreId", &config.IosAppStoreId}});
    return config;
}

GulpaGameConfig Configs::ReadGulpaGameConfig(std::string_view resourcePath) {
    GulpaGameConfig config;
    auto document = Gulpa::LoadAssetDocument(resourcePath);
    if (!document)
        return config;
    JsonReader reader(document->File);
    const Json& root = document->Json;
    if (!reader.ExpectObject(root, ""))
        return config;
    reader.CheckKeys(root, "",
                     {"HoleDefaultSpeed", "MonsterSequenceDelay", "LevelData", "LevelCollectables",
                      "ExtraTimeToGiveOnRevive"});
    // The last two arguments are the accepted range. Its lower end of 0.01 keeps a speed of zero,
    // or a negative one, out of the configuration.
    config.HoleDefaultSpeed =
        reader.Float(root, "", "HoleDefaultSpeed", config.HoleDefaultSpeed, 0.01f, 100.f);
    config.MonsterSequenceDelay =
        reader.Int(root, "", "MonsterSequenceDelay", config.MonsterSequenceDelay, 0, 60);
    config.ExtraTimeToGiveOnRevive =
        reader.Int(root, "", "ExtraTimeToGiveOnRevive", config.ExtraTimeToGiveOnRevive, 0, 600);
    ReadLevels(reader, root, config);
    ReadLevelCollectables(reader, root, config);
    // Reported but not fatal: the configuration is returned with an empty LevelData, so code that
    // picks a level has to allow for that.
    if (config.LevelData.empty())
        reader.Error("/LevelData", "no usable level content");
    // Has to follow both list readers, as it compares their results.
    CheckLevelKinds(reader, config);
    return config;
}

// Goes through the keys of the document and not through the fields: an absent key silently keeps
// its default, an unknown one gives a warning. Keys are matched with the field's Name and not with
// its remote Key, so MinLevelToShowAd sets the value and ad_start is reported as unknown.
RemoteAppConfig Configs::ReadRemoteAppConfig(std::string_view resourcePath) {
    RemoteAppConfig config;
    auto document = Gulpa::LoadAssetDocument(resourcePath);
    if (!document)
        return config;
    JsonReader reader(document->File);
    const Json& root = document->Json;
    if (!reader.ExpectObject(root, ""))
        return config;
    const auto fields = RemoteAppConfig::Fields();
    for (const auto& item : root.items()) {
        // Named references, not a structured binding: clang 14 cannot capture one in a lambda.
        const std::string& key = item.key();
        const Json& value = item.value();
        const auto field = std::find_if(fields.begin(), fields.end(),
                                        [&](const auto& f) { return f.Name == key; });
        const std::string path = JsonReader::Join("", key);
        if (field == fields.end()) {
            reader.Warning(path, "unknown key, ignored");
            continue;
        }
        // The member pointer held by the table row fixes the type T, and T selects the reader
        // call. The last branch takes whatever is neither text nor int as a bool, so a field of a
        // further type needs a branch of its own.
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(config.*member)>;
                std::optional<T> read;
                if constexpr (std::is_same_v<T, std::string>)
                    read = reader.String(value, path);
                else if constexpr (std::is_same_v<T, int>)
                    read = reader.Int(value, path);
                else
                    read = reader.Bool(value, path);
                // Empty when the value had the wrong type; the default then stays.
                if (read)
                    config.*member = *read;
            },
            field->Field);
    }
    return config;
}

// No key is accepted here, hence the empty list. The document is opened only so that problems in
// it get reported, and the result is the default struct either way.
ViewConfig Configs::ReadViewConfig(std::string_view resourcePath) {
    auto document = Gulpa::LoadAssetDocument(resourcePath);
    if (!document)
        return {};
    JsonReader reader(document->File);
    if (reader.ExpectObject(document->Json, ""))
        reader.CheckKeys(document->Json, "", {});
    return {};
}

// The cache has to be cleared along with the fields; otherwise the next LoadConfigs would bring
// back the old objects with their run-time changes. An asset still held elsewhere lives on until
// its last owner lets go.
void Configs::Reset() {
    AppConfigs.reset();
    GulpaGameConfigs.reset();
    RemoteAppConfigs.reset();
    ViewConfigs.reset();
    LoadedAssets().clear();
}

}  // namespace ZarnKit::Configurations

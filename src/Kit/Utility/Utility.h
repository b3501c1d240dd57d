#pragma once
// Small shared operations: the download path of the meta file, the lenient number parsers of the
// data tables, the short number notation of balances, the internet check, the text scrambler,
// and merging of maps.
#include <optional>
#include <string>
#include <string_view>

namespace ZarnKit {

class Utility {
public:
    Utility() = delete;

    // The cache folder (or, when its path is empty, the persistent data folder) + "/metaData.csv".
    static std::string GetPathForDownloadMeta();

    // Invariant culture; the empty text and "-" read as 0; ToInt ignores everything from the
    // first "." (12.7 gives 12). Other text that is not a number gives 0; the Try forms tell it
    // apart by giving nullopt.
    static int ToInt(std::string_view text);
    static float ToFloat(std::string_view text);
    static std::optional<int> TryToInt(std::string_view text);
    static std::optional<float> TryToFloat(std::string_view text);
    // "True" or "False", any case, surrounding white space ignored; anything else gives false
    // (TryToBool: nullopt).
    static bool ToBool(std::string_view text);
    static std::optional<bool> TryToBool(std::string_view text);

    // True when the device reports any network reachability; no server is contacted.
    static bool IsInternetAvailable();

    // Each UTF-16 unit XOR the key's low 16 bits; applying it twice restores the text.
    static std::u16string Encrypt(std::u16string_view text, int key);

    // Divides by a thousand (keeping one truncated decimal) while the value is at least 900 and
    // appends the step's suffix: 1234 gives "1.2k", 999999 gives "0.9M". Whole values print
    // without decimals, others with one (current culture). Negative values are not reduced.
    static std::string ConvertToMetricPrefixNotation(float value);
    // The suffix of a number of thousands steps: "", "k", "M", "B", "T", "aa" ... "az", "ba" ...
    // "bz" (57 in all).
    static std::string_view MetricSuffix(int steps);
    static constexpr int kMetricSuffixCount = 57;

    // Adds each entry of collection (in its order) to source unless source has its key already;
    // no collection (nullptr) adds nothing.
    template <class Map>
    static void AddDictionaryElementInDictionary(Map& source, const Map* collection) {
        if (!collection)
            return;
        for (const auto& [key, value] : *collection)
            if (source.find(key) == source.end())
                source.emplace(key, value);
    }
    template <class Map>
    static void AddDictionaryElementInDictionary(Map& source, const Map& collection) {
        AddDictionaryElementInDictionary(source, &collection);
    }
};

}  // namespace ZarnKit

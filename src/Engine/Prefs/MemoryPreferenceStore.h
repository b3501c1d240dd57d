#pragma once
// A preference store that lives only as long as the object: the facade's default, tests, and the
// mirror the SQLite store reads from.
#include <string>
#include <string_view>
#include <unordered_map>

#include "Engine/Prefs/Preferences.h"

namespace Engine {

class MemoryPreferenceStore final : public PreferenceStore {
public:
    void SetString(std::u16string_view key, std::u16string_view value) override;
    std::optional<std::u16string> GetString(std::u16string_view key) const override;
    bool HasKey(std::u16string_view key) const override;
    void DeleteKey(std::u16string_view key) override;
    void DeleteAll() override;

    // Hashed, and looked up by view without building a key string.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view key) const {
            return std::hash<std::u16string_view>{}(key);
        }
    };
    using Values = std::unordered_map<std::u16string, std::u16string, KeyHash, std::equal_to<>>;
    const Values& All() const { return _values; }

private:
    Values _values;
};

}  // namespace Engine

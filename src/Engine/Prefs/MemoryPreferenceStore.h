#pragma once
// A preference store that lives only as long as the object: the facade's default, tests, and the
// mirror the SQLite store reads from.
#include <map>

#include "Engine/Prefs/Preferences.h"

namespace Engine {

class MemoryPreferenceStore final : public PreferenceStore {
public:
    void SetString(std::u16string_view key, std::u16string_view value) override;
    std::optional<std::u16string> GetString(std::u16string_view key) const override;
    bool HasKey(std::u16string_view key) const override;
    void DeleteKey(std::u16string_view key) override;
    void DeleteAll() override;

    using Values = std::map<std::u16string, std::u16string, std::less<>>;
    const Values& All() const { return _values; }

private:
    Values _values;
};

}  // namespace Engine

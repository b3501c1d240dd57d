#pragma once
// A preference store that lives only as long as the object: the facade's default, and tests.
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

private:
    std::map<std::u16string, std::u16string, std::less<>> _values;
};

}  // namespace Engine

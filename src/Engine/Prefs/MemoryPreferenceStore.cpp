/*
 * Holds UTF-16 keys and values in a container in memory, so the preferences last only as long as
 * the object.
 */
#include "Engine/Prefs/MemoryPreferenceStore.h"

namespace Engine {

void MemoryPreferenceStore::SetString(std::u16string_view key, std::u16string_view value) {
    auto it = _values.find(key);
    // An existing key keeps its entry and only the text is replaced; a key string is built just
    // for a new one.
    if (it != _values.end())
        it->second.assign(value);
    else
        _values.emplace(std::u16string(key), std::u16string(value));
}

// Returns a copy, and tells a missing key (nullopt) from an empty value.
std::optional<std::u16string> MemoryPreferenceStore::GetString(std::u16string_view key) const {
    auto it = _values.find(key);
    if (it == _values.end())
        return std::nullopt;
    return it->second;
}

bool MemoryPreferenceStore::HasKey(std::u16string_view key) const {
    return _values.find(key) != _values.end();
}

void MemoryPreferenceStore::DeleteKey(std::u16string_view key) {
    auto it = _values.find(key);
    if (it != _values.end())
        _values.erase(it);
}

void MemoryPreferenceStore::DeleteAll() {
    _values.clear();
}

}  // namespace Engine

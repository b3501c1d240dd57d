/*
 * Forwards each preference call to one process-wide store held in a function-local static. The
 * UTF-8 overloads convert keys and values on the way in and results on the way out, so both
 * overload sets address the same entries. Replacing the store destroys the previous one, and with
 * it any reference obtained from Store().
 */
#include "Engine/Prefs/Preferences.h"

#include "Engine/Prefs/MemoryPreferenceStore.h"
#include "Engine/Prefs/SqlitePreferenceStore.h"
#include "Engine/Prefs/Utf16.h"

namespace Engine {

namespace {

std::unique_ptr<PreferenceStore>& Current() {
    static std::unique_ptr<PreferenceStore> store = std::make_unique<MemoryPreferenceStore>();
    return store;
}

}  // namespace

void Preferences::SetString(std::u16string_view key, std::u16string_view value) {
    Store().SetString(key, value);
}

std::u16string Preferences::GetString(std::u16string_view key, std::u16string_view fallback) {
    std::optional<std::u16string> value = Store().GetString(key);
    // The fallback is for absent keys only: a key stored with an empty value returns the empty
    // string.
    return value ? std::move(*value) : std::u16string(fallback);
}

bool Preferences::HasKey(std::u16string_view key) {
    return Store().HasKey(key);
}
void Preferences::DeleteKey(std::u16string_view key) {
    Store().DeleteKey(key);
}
void Preferences::DeleteAll() {
    Store().DeleteAll();
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Store().SetString(Utf8ToUtf16(key), Utf8ToUtf16(value));
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
    std::optional<std::u16string> value = Store().GetString(Utf8ToUtf16(key));
    return value ? Utf16ToUtf8(*value) : std::string(fallback);
}

bool Preferences::HasKey(std::string_view key) {
    return Store().HasKey(Utf8ToUtf16(key));
}
void Preferences::DeleteKey(std::string_view key) {
    Store().DeleteKey(Utf8ToUtf16(key));
}

bool Preferences::OpenPersistent(const std::filesystem::path& folder) {
    // Close the old store first, so that reopening the same file never sees two connections.
    Current().reset();
    std::unique_ptr<SqlitePreferenceStore> store = SqlitePreferenceStore::Open(folder);
    // Must be read before the move below, which leaves store null.
    const bool persistent = store != nullptr;
    // A null store from a failed open becomes a fresh in-memory one here.
    Use(std::move(store));
    return persistent;
}

void Preferences::Use(std::unique_ptr<PreferenceStore> store) {
    Current() = store ? std::move(store) : std::make_unique<MemoryPreferenceStore>();
}

PreferenceStore& Preferences::Store() {
    std::unique_ptr<PreferenceStore>& store = Current();
    // The slot is null between the reset in OpenPersistent and its call to Use, and stays so if
    // opening throws.
    if (!store)
        store = std::make_unique<MemoryPreferenceStore>();
    return *store;
}

bool Preferences::IsPersistent() {
    return Store().IsPersistent();
}

void Preferences::Reset() {
    Use(nullptr);
}

}  // namespace Engine

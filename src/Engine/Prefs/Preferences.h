#pragma once
// The persistent key-value preference store: string values under string keys, kept unit for unit
// as UTF-16 (any 16-bit unit, including NUL, control codes and unpaired surrogates, survives). The
// static facade acts on one store; by default an in-memory one until a persistent store is
// opened. UTF-8 overloads convert at the boundary. Used from the main thread.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    // Failures to save are logged by the store, never thrown.
    virtual void SetString(std::u16string_view key, std::u16string_view value) = 0;
    // nullopt when the key is absent (an empty value is present).
    virtual std::optional<std::u16string> GetString(std::u16string_view key) const = 0;
    virtual bool HasKey(std::u16string_view key) const = 0;
    virtual void DeleteKey(std::u16string_view key) = 0;
    virtual void DeleteAll() = 0;
    // True when what is written outlives the process.
    virtual bool IsPersistent() const { return false; }
};

class Preferences {
public:
    static void SetString(std::u16string_view key, std::u16string_view value);
    // The stored value, or fallback when the key is absent.
    static std::u16string GetString(std::u16string_view key, std::u16string_view fallback = {});
    static bool HasKey(std::u16string_view key);
    static void DeleteKey(std::u16string_view key);
    static void DeleteAll();

    // UTF-8 conveniences (for plain, unscrambled keys and values). Invalid UTF-8 input becomes
    // U+FFFD; a stored unpaired surrogate reads back as U+FFFD.
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);

    // Opens (or creates) the SQLite store "preferences.db" in folder (created if needed). A file
    // that cannot be opened or is corrupt is moved aside under a dated name and a fresh one is
    // started (logged in one line). When no database can be created at all, one error is logged
    // and a fresh in-memory store is used so that play goes on; then the result is false.
    static bool OpenPersistent(const std::filesystem::path& folder);
    // Replaces the store (nullptr: a fresh in-memory one).
    static void Use(std::unique_ptr<PreferenceStore> store);
    static PreferenceStore& Store();
    static bool IsPersistent();
    // Back to a fresh in-memory store.
    static void Reset();
};

}  // namespace Engine

#pragma once
// The persistent key-value preference store: string values under string keys, kept unit for unit
// as UTF-16 (any 16-bit unit, including control codes and unpaired surrogates, survives). The
// static facade acts on one store; by default an in-memory one until a persistent store is
// opened. UTF-8 overloads convert at the boundary.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual void SetString(std::u16string_view key, std::u16string_view value) = 0;
    virtual std::optional<std::u16string> GetString(std::u16string_view key) const = 0;
    virtual bool HasKey(std::u16string_view key) const = 0;
    virtual void DeleteKey(std::u16string_view key) = 0;
    virtual void DeleteAll() = 0;
};

class Preferences {
public:
    static void SetString(std::u16string_view key, std::u16string_view value);
    // The stored value, or fallback when the key is absent.
    static std::u16string GetString(std::u16string_view key, std::u16string_view fallback = {});
    static bool HasKey(std::u16string_view key);
    static void DeleteKey(std::u16string_view key);
    static void DeleteAll();

    // UTF-8 conveniences (for plain, unscrambled keys and values).
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view fallback);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);

    // Opens (or creates) the SQLite store in folder; a file that cannot be opened or is corrupt is
    // moved aside under a dated name and a fresh one is started (logged in one line).
    static void OpenPersistent(const std::filesystem::path& folder);
    static void Use(std::unique_ptr<PreferenceStore> store);
    static PreferenceStore& Store();
    // Back to a fresh in-memory store.
    static void Reset();
};

}  // namespace Engine

#pragma once
// The typed store over the engine's preference store. Every key and every value is written
// scrambled (Utility::Encrypt with the scrambling key), so stored progress can't be read or edited
// as plain text. Numbers are stored as their text in the current culture. Nothing is cached:
// every read and write goes straight to the preference store. Main thread only.
//
// A stored number whose text does not read as the expected type gives the caller's default and
// one warning naming the key; the stored value is left as it is.
#include <string>
#include <string_view>

namespace ZarnKit::Database {

// The scrambling key used unless the settings name another ("EncyptionStringKey"). Stored data
// can be read only with the key it was written with, so this value never changes.
inline constexpr int kBuiltInEncryptionKey = 0x5A3C;

class DatabaseManager {
public:
    DatabaseManager() = delete;

    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue);
    static void SetDouble(std::string_view key, double value);
    static double GetDouble(std::string_view key, double defaultValue);
    // The value as stored (an empty value is a value); the default, as given, when absent.
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    // Stored as the int 1 or 0; true exactly when the stored int is 1.
    static void SetBool(std::string_view key, bool value);
    static bool GetBool(std::string_view key, bool defaultValue);

    // The scrambling key in effect: the setting "EncyptionStringKey", read once, or the built-in
    // key. Only its low 16 bits take effect.
    static int EncyptionStringKey();
    // Forgets the key read from the settings (tests).
    static void Reset();

    // The preference store's key for key: its scrambled UTF-16 units.
    static std::u16string StoredKey(std::string_view key);

private:
    static std::u16string Encrypt(std::u16string_view text);
};

}  // namespace ZarnKit::Database

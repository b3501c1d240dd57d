/*
 * Turns typed values into scrambled text and back. A number setter formats the value, scrambles
 * key and text, and writes both. A getter scrambles the key the same way to find the entry,
 * applies the same scrambling to the value to restore its text, and parses it. Bools travel as
 * ints, while strings skip the number path because for them an empty value counts as present.
 */
#include "Kit/Database/DatabaseManager.h"

#include <optional>

#include "Engine/Prefs/Preferences.h"
#include "Engine/Prefs/Utf16.h"
#include "Engine/Resources/Settings.h"
#include "Engine/Text/Culture.h"
#include "Kit/Log/LogSystem.h"
#include "Kit/Utility/Utility.h"

namespace ZarnKit::Database {

namespace {

// A function-local static, so it exists at the first call whatever the order of static
// initialisation. An empty optional means the setting has not been looked up yet.
std::optional<int>& CachedKey() {
    static std::optional<int> key;
    return key;
}

// Plain number texts are ASCII, so each byte is one unit.
std::u16string Widen(std::string_view ascii) {
    return Engine::Utf8ToUtf16(ascii);
}

void StoreNumberText(std::string_view key, const std::string& text) {
    Engine::Preferences::SetString(
        DatabaseManager::StoredKey(key),
        Utility::Encrypt(Widen(text), DatabaseManager::EncyptionStringKey()));
}

// The plain text of a stored number, or nullopt when the key is missing or its value empty.
std::optional<std::string> ReadNumberText(std::string_view key) {
    const std::u16string stored =
        Engine::Preferences::GetString(DatabaseManager::StoredKey(key), std::u16string_view{});
    // Empty text holds no number, so it is treated like a missing key and causes no warning.
    if (stored.empty())
        return std::nullopt;
    // The scrambling is its own inverse: a second pass with the same key gives the plain text.
    return Engine::Utf16ToUtf8(Utility::Encrypt(stored, DatabaseManager::EncyptionStringKey()));
}

// Tells two cases apart: a missing or empty entry gives the default silently, while text that
// parse rejects also logs a warning. The caller supplies the parse that matches T.
template <class T, class Parse>
T ReadNumber(std::string_view key, T defaultValue, const char* typeName, Parse parse) {
    const std::optional<std::string> text = ReadNumberText(key);
    if (!text)
        return defaultValue;
    if (const std::optional<T> value = parse(Engine::Culture::Current(), *text))
        return *value;
    Log::LogSystem::Log(Log::LogType::Warning, "DatabaseManager: the value stored under '" +
                                                   std::string(key) + "' is not " + typeName +
                                                   "; using the default");
    return defaultValue;
}

}  // namespace

int DatabaseManager::EncyptionStringKey() {
    std::optional<int>& key = CachedKey();
    if (!key)
        key = Engine::Settings::GetInt("EncyptionStringKey", kBuiltInEncryptionKey);
    return *key;
}

void DatabaseManager::Reset() {
    // The next use reads the setting again.
    CachedKey().reset();
}

std::u16string DatabaseManager::Encrypt(std::u16string_view text) {
    return Utility::Encrypt(text, EncyptionStringKey());
}

std::u16string DatabaseManager::StoredKey(std::string_view key) {
    return Encrypt(Engine::Utf8ToUtf16(key));
}

void DatabaseManager::SetInt(std::string_view key, int value) {
    StoreNumberText(key, Engine::Culture::Current().FormatInt(value));
}

int DatabaseManager::GetInt(std::string_view key, int defaultValue) {
    return ReadNumber<int>(
        key, defaultValue, "an integer",
        [](const Engine::Culture& c, const std::string& t) { return c.ParseInt(t); });
}

void DatabaseManager::SetFloat(std::string_view key, float value) {
    StoreNumberText(key, Engine::Culture::Current().FormatFloat(value));
}

float DatabaseManager::GetFloat(std::string_view key, float defaultValue) {
    return ReadNumber<float>(
        key, defaultValue, "a float",
        [](const Engine::Culture& c, const std::string& t) { return c.ParseFloat(t); });
}

void DatabaseManager::SetDouble(std::string_view key, double value) {
    StoreNumberText(key, Engine::Culture::Current().FormatDouble(value));
}

double DatabaseManager::GetDouble(std::string_view key, double defaultValue) {
    return ReadNumber<double>(
        key, defaultValue, "a double",
        [](const Engine::Culture& c, const std::string& t) { return c.ParseDouble(t); });
}

void DatabaseManager::SetString(std::string_view key, std::string_view value) {
    Engine::Preferences::SetString(StoredKey(key), Encrypt(Engine::Utf8ToUtf16(value)));
}

std::string DatabaseManager::GetString(std::string_view key, std::string_view defaultValue) {
    const std::u16string storedKey = StoredKey(key);
    // Tests for the key, not for empty text, so that a stored empty string is returned instead of
    // the default.
    if (!Engine::Preferences::HasKey(storedKey))
        return std::string(defaultValue);
    return Engine::Utf16ToUtf8(Encrypt(Engine::Preferences::GetString(storedKey, u"")));
}

void DatabaseManager::SetBool(std::string_view key, bool value) {
    SetInt(key, value ? 1 : 0);
}

bool DatabaseManager::GetBool(std::string_view key, bool defaultValue) {
    // The default takes the same mapping as a stored value: with nothing stored, true becomes 1,
    // and 1 == 1 gives true. A stored 2 reads as false.
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}

}  // namespace ZarnKit::Database

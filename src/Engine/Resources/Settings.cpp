/*
 * Keeps the settings as one JSON object, filled from the built-in settings.json on first use and
 * then changed key by key through Set or an override file. The typed getters share Read, which
 * falls back to the caller's default when a key is missing or has the wrong type. The built-in
 * keys are remembered separately, so that override files can be checked for unknown names. Since
 * the built-in file is read on first access, a later change of the resource root shows only after
 * Reset.
 */
#include "Engine/Resources/Settings.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

#include "Engine/Log/Debug.h"
#include "Engine/Resources/JsonText.h"
#include "Engine/Resources/Resources.h"

namespace Engine {

namespace {

nlohmann::json LoadBuiltIn() {
    // Checked beforehand because LoadJson logs an error for a missing file, whereas having no
    // settings.json is accepted quietly here.
    if (!Resources::Resolve("settings.json"))
        return nlohmann::json::object();
    auto doc = Resources::LoadJson("settings.json");
    if (!doc || !doc->is_object()) {
        // LoadJson has already logged a parse failure; only valid JSON of another kind, such as an
        // array, still needs a message.
        if (doc)
            Debug::LogError("settings.json: expected a JSON object; using built-in defaults");
        return nlohmann::json::object();
    }
    return *doc;
}

struct SettingsState {
    nlohmann::json values;
    // Filled only by Load; keys added through Set do not become known. std::less<> allows lookup
    // by string_view without building a string.
    std::set<std::string, std::less<>> builtInKeys;
    // Keys whose wrong-typed value was reported already; reads may come from several threads.
    std::mutex warnedMutex;
    std::set<std::string, std::less<>> warned;

    SettingsState() { Load(); }
    void Load() {
        values = LoadBuiltIn();
        builtInKeys.clear();
        for (const auto& [key, value] : values.items())
            builtInKeys.insert(key);
        std::lock_guard lock(warnedMutex);
        warned.clear();
    }
    // Called when a key gets a new value, so that a wrong type in that value is reported again.
    void Forget(std::string_view key) {
        std::lock_guard lock(warnedMutex);
        if (auto it = warned.find(key); it != warned.end())
            warned.erase(it);
    }
    // True the first time a wrong type is reported for key.
    bool FirstWarning(std::string_view key) {
        std::lock_guard lock(warnedMutex);
        return warned.emplace(key).second;
    }
};

SettingsState& State() {
    static SettingsState state;
    return state;
}

nlohmann::json& Values() {
    return State().values;
}

template <class T>
T Read(std::string_view key, T fallback, bool (nlohmann::json::*is)() const noexcept,
       const char* expected) {
    // Has is asked first because operator[] on a mutable JSON object would insert a null for a
    // missing key.
    const nlohmann::json* value = Settings::Has(key) ? &Values()[std::string(key)] : nullptr;
    if (!value)
        return fallback;
    // The check is strict about the JSON type: GetInt refuses 3.0, which is stored as a float,
    // while GetDouble accepts both 3 and 3.0.
    if (!((*value).*is)()) {
        // The value itself is not logged: settings hold identifiers and keys.
        if (State().FirstWarning(key))
            Debug::LogWarning("Setting '" + std::string(key) + "': expected " + expected +
                              ", found " + value->type_name() + "; using the default");
        return fallback;
    }
    return value->get<T>();
}

// The file's JSON object, or nullopt with problem set.
std::optional<nlohmann::json> ReadObject(const std::filesystem::path& file, std::string& problem) {
    std::error_code ec;
    // Tested separately because on some platforms a folder can be opened as a stream, which would
    // then end in a misleading JSON error.
    if (std::filesystem::is_directory(file, ec)) {
        problem = file.string() + ": is a folder, not a settings file";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // Saved at once, since the string building below may change errno.
        const int error = errno;
        problem = file.string() + ": settings file could not be read (" +
                  (error ? std::strerror(error) : "unknown reason") + ")";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    JsonFault fault;
    auto doc = ParseJson(text.str(), fault);
    if (!doc || !doc->is_object()) {
        // A document that parsed but is not an object has no fault position, so it is reported at
        // 1:1.
        const std::size_t line = doc ? 1 : fault.Line, column = doc ? 1 : fault.Column;
        problem = file.string() + ":" + std::to_string(line) + ":" + std::to_string(column) +
                  ": expected a JSON object of settings";
        return std::nullopt;
    }
    return doc;
}

}  // namespace

bool Settings::Has(std::string_view key) {
    return Values().contains(std::string(key));
}

bool Settings::IsKnown(std::string_view key) {
    const auto& builtIn = State().builtInKeys;
    if (builtIn.contains(key))
        return true;
    // A key may add one dotted part to a built-in name: if "a.b" is built in, "a.b.c" is known but
    // "a.b.c.d" is not, because only the last part is cut off.
    const std::size_t dot = key.rfind('.');
    return dot != std::string_view::npos && builtIn.contains(key.substr(0, dot));
}

int Settings::GetInt(std::string_view key, int fallback) {
    return Read<int>(key, fallback, &nlohmann::json::is_number_integer, "an integer");
}

double Settings::GetDouble(std::string_view key, double fallback) {
    return Read<double>(key, fallback, &nlohmann::json::is_number, "a number");
}

bool Settings::GetBool(std::string_view key, bool fallback) {
    return Read<bool>(key, fallback, &nlohmann::json::is_boolean, "true or false");
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) {
    return Read<std::string>(key, std::string(fallback), &nlohmann::json::is_string, "a text");
}

void Settings::Set(std::string_view key, nlohmann::json value) {
    Values()[std::string(key)] = std::move(value);
    State().Forget(key);
}

bool Settings::LoadOverrideFile(const std::filesystem::path& file) {
    std::string problem;
    if (LoadOverrideFile(file, problem))
        return true;
    Debug::LogError(problem + "; file ignored");
    return false;
}

bool Settings::LoadOverrideFile(const std::filesystem::path& file, std::string& problem) {
    // The whole file is parsed before the first Set, so a file that fails leaves the settings
    // untouched. The problem text is written only on failure.
    const auto doc = ReadObject(file, problem);
    if (!doc)
        return false;
    for (auto& [key, value] : doc->items()) {
        // An unknown key brings a warning but does not stop the loading, and its value is stored
        // like the others.
        if (!IsKnown(key))
            Debug::LogWarning(file.string() + ": no setting is named '" + key +
                              "'; the key has no effect");
        Set(key, value);
    }
    return true;
}

void Settings::Reset() {
    // Drops the values from Set and override files, and lets type warnings appear again.
    State().Load();
}

}  // namespace Engine

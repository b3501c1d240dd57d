#include "Engine/Resources/Settings.h"

#include <fstream>
#include <sstream>

#include "Engine/Log/Debug.h"
#include "Engine/Resources/JsonText.h"
#include "Engine/Resources/Resources.h"

namespace Engine {

namespace {

nlohmann::json LoadBuiltIn() {
    if (!Resources::Resolve("settings.json")) return nlohmann::json::object();
    auto doc = Resources::LoadJson("settings.json");
    if (!doc || !doc->is_object()) {
        if (doc) Debug::LogError("settings.json: expected a JSON object; using built-in defaults");
        return nlohmann::json::object();
    }
    return *doc;
}

nlohmann::json& Values() {
    static nlohmann::json values = LoadBuiltIn();
    return values;
}

template <class T>
T Read(std::string_view key, T fallback, bool (nlohmann::json::*is)() const noexcept,
       const char* expected) {
    const nlohmann::json* value = Settings::Has(key) ? &Values()[std::string(key)] : nullptr;
    if (!value) return fallback;
    if (!((*value).*is)()) {
        // The value itself is not logged: settings hold identifiers and keys.
        Debug::LogWarning("Setting '" + std::string(key) + "': expected " + expected + ", found " +
                          value->type_name() + "; using the default");
        return fallback;
    }
    return value->get<T>();
}

}  // namespace

bool Settings::Has(std::string_view key) { return Values().contains(std::string(key)); }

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
}

bool Settings::LoadOverrideFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Debug::LogError(file.string() + ": settings file could not be read");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    JsonFault fault;
    const auto doc = ParseJson(content, fault);
    if (!doc) {
        Debug::LogError(file.string() + ":" + std::to_string(fault.Line) + ":" +
                        std::to_string(fault.Column) +
                        ": expected a JSON object of settings; file ignored");
        return false;
    }
    if (!doc->is_object()) {
        Debug::LogError(file.string() + ":1:1: expected a JSON object of settings; file ignored");
        return false;
    }
    for (auto& [key, value] : doc->items())
        Values()[key] = value;
    return true;
}

void Settings::Reset() { Values() = LoadBuiltIn(); }

}  // namespace Engine

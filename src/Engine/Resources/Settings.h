#pragma once
// Settings of the installation: a flat JSON object in the assets folder ("settings.json"), over
// which an override file and values set in code (command line, tests) are laid. A missing key or
// a value of the wrong type gives the caller's fallback (a wrong type also logs one warning, the
// first time that key is read). The keys of the built-in file are the settings there are; an
// override key may also refine one of them by one more name ("Platform.AdNetwork.Fill.AppOpen"
// refines "Platform.AdNetwork.Fill"). Any other key in an override file is reported as unknown.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

class Settings {
public:
    static int GetInt(std::string_view key, int fallback);
    static double GetDouble(std::string_view key, double fallback);
    static bool GetBool(std::string_view key, bool fallback);
    static std::string GetString(std::string_view key, std::string_view fallback);
    static bool Has(std::string_view key);
    // Whether a setting of this name exists (see above).
    static bool IsKnown(std::string_view key);

    static void Set(std::string_view key, nlohmann::json value);
    // Lays the keys of this JSON file over the built-in settings; each unknown key gets one
    // warning naming it. False (and one error line naming the file and position) when it can't be
    // read or is not a JSON object; nothing is laid then.
    static bool LoadOverrideFile(const std::filesystem::path& file);
    // The same, but a refused file is not logged: problem gets the line that says why, starting
    // with the file's name ("FILE:3:8: expected a JSON object of settings").
    static bool LoadOverrideFile(const std::filesystem::path& file, std::string& problem);
    // Reloads the built-in settings and drops every override.
    static void Reset();
};

}  // namespace Engine

#pragma once
// Reads the values of a JSON asset defensively. Every fault is logged at once with the asset's
// file and the JSON path of the value ("Levels/Level_03.json: /Props/17/Kind: expected ..."), and
// the caller gets a fallback or nothing, so that it can skip the value and go on.
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector.h"
#include "Kit/Types/SharedTypes.h"

namespace Gulpa {

class JsonReader {
public:
    using Json = nlohmann::json;

    explicit JsonReader(std::string file) : _file(std::move(file)) {}

    const std::string& File() const { return _file; }
    int Errors() const { return _errors; }
    int Warnings() const { return _warnings; }

    void Error(std::string_view path, std::string_view message);
    void Warning(std::string_view path, std::string_view message);

    static std::string Join(std::string_view path, std::string_view key);
    static std::string Join(std::string_view path, std::size_t index);

    // The member under key; nullptr when absent (an error when required).
    const Json* Member(const Json& object, std::string_view path, std::string_view key,
                       bool required);
    // True when value is an object / array (an error naming what was expected otherwise).
    bool ExpectObject(const Json& value, std::string_view path);
    bool ExpectArray(const Json& value, std::string_view path);
    // A warning for every member of object whose name is not in known (a misspelt key would
    // otherwise be ignored in silence).
    void CheckKeys(const Json& object, std::string_view path,
                   std::initializer_list<std::string_view> known) {
        CheckKeys(object, path, std::span<const std::string_view>(known.begin(), known.size()));
    }
    void CheckKeys(const Json& object, std::string_view path,
                   std::span<const std::string_view> known);

    // Values; nullopt (after an error) when value has the wrong type or is out of range.
    std::optional<float> Float(const Json& value, std::string_view path,
                               std::optional<float> min = std::nullopt,
                               std::optional<float> max = std::nullopt);
    std::optional<int> Int(const Json& value, std::string_view path,
                           std::optional<int> min = std::nullopt,
                           std::optional<int> max = std::nullopt);
    std::optional<bool> Bool(const Json& value, std::string_view path);
    std::optional<std::string> String(const Json& value, std::string_view path);
    // [x, y] / [x, y, z] with finite numbers.
    std::optional<Engine::Vector2> Vec2(const Json& value, std::string_view path);
    std::optional<Engine::Vector3> Vec3(const Json& value, std::string_view path);
    // A size: [x, y, z], each above 0.
    std::optional<Engine::Vector3> Size3(const Json& value, std::string_view path);
    // "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] with channels in 0..1.
    std::optional<Engine::Color> Colour(const Json& value, std::string_view path);
    std::optional<CollectableType> Kind(const Json& value, std::string_view path);

    // Member forms: the fallback when the member is absent (an error first when required) or
    // malformed.
    float Float(const Json& object, std::string_view path, std::string_view key, float fallback,
                std::optional<float> min = std::nullopt, std::optional<float> max = std::nullopt);
    int Int(const Json& object, std::string_view path, std::string_view key, int fallback,
            std::optional<int> min = std::nullopt, std::optional<int> max = std::nullopt);
    bool Bool(const Json& object, std::string_view path, std::string_view key, bool fallback);
    std::string String(const Json& object, std::string_view path, std::string_view key,
                       std::string_view fallback);

private:
    std::string _file;
    int _errors = 0;
    int _warnings = 0;
};

// A short description of a JSON value for diagnostics ("a string \"Bazooka\"", "an array").
std::string DescribeJson(const nlohmann::json& value);

}  // namespace Gulpa

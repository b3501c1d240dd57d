/*
 * Checks JSON values for type and range before converting them, and reports each fault through
 * Error or Warning, which count it and log it with file and path. The value forms return nullopt
 * after an error. The member forms look up a key with Member, extend the path with Join and pass
 * the value to the value form, replacing nullopt with the caller's fallback. Nothing here stops
 * the reading, so a caller judges the whole asset by the counters.
 */
#include "Game/Data/JsonReader.h"

#include <cmath>

#include "Engine/Log/Debug.h"

namespace Gulpa {

namespace {

std::string Located(const std::string& file, std::string_view path, std::string_view message) {
    // The root value has an empty path and is shown as "/".
    return file + ": " + (path.empty() ? std::string("/") : std::string(path)) + ": " +
           std::string(message);
}

// Builds the range part of a message; it is empty when neither bound is given, so the sentence
// still reads on.
std::string Range(std::optional<double> min, std::optional<double> max) {
    const auto text = [](double v) {
        std::string s = std::to_string(v);
        // Strips the padding of to_string: "0.500000" becomes "0.5", and "10.000000" becomes "10."
        // and then "10". The decimal point stops the stripping before the zeros of the whole part.
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.')
            s.pop_back();
        return s;
    };
    if (min && max)
        return " from " + text(*min) + " to " + text(*max);
    if (min)
        return " of at least " + text(*min);
    if (max)
        return " of at most " + text(*max);
    return "";
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // The negative result lets Colour tell a bad character from the digit 0.
    return -1;
}

}  // namespace

std::string DescribeJson(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::string:
            // dump() keeps the quotes and escapes, so the string "5" can't be mistaken for the
            // number 5 in a message.
            return "the string " + value.dump();
        case nlohmann::json::value_t::boolean:
            return "the value " + value.dump();
        default:
            return "the number " + value.dump();
    }
}

void JsonReader::Error(std::string_view path, std::string_view message) {
    ++_errors;
    Engine::Debug::LogError(Located(_file, path, message));
}

void JsonReader::Warning(std::string_view path, std::string_view message) {
    ++_warnings;
    Engine::Debug::LogWarning(Located(_file, path, message));
}

// Starting from the empty root path, "Props" gives "/Props", and index 17 then gives "/Props/17".
std::string JsonReader::Join(std::string_view path, std::string_view key) {
    return std::string(path) + "/" + std::string(key);
}

std::string JsonReader::Join(std::string_view path, std::size_t index) {
    return std::string(path) + "/" + std::to_string(index);
}

// The pointer refers into object, so it is valid only while that document lives and isn't changed.
// A value that isn't an object is treated as having no members.
const JsonReader::Json* JsonReader::Member(const Json& object, std::string_view path,
                                           std::string_view key, bool required) {
    if (object.is_object()) {
        const auto it = object.find(key);
        if (it != object.end())
            return &*it;
    }
    if (required)
        Error(Join(path, key), "missing; expected a value here");
    // Without required, absence is not logged or counted, which is how the member forms treat
    // optional keys.
    return nullptr;
}

bool JsonReader::ExpectObject(const Json& value, std::string_view path) {
    if (value.is_object())
        return true;
    Error(path, "expected an object, got " + DescribeJson(value));
    return false;
}

bool JsonReader::ExpectArray(const Json& value, std::string_view path) {
    if (value.is_array())
        return true;
    Error(path, "expected an array, got " + DescribeJson(value));
    return false;
}

void JsonReader::CheckKeys(const Json& object, std::string_view path,
                           std::span<const std::string_view> known) {
    // Silent on a wrong type, because reporting that is the job of ExpectObject.
    if (!object.is_object())
        return;
    for (const auto& [key, value] : object.items()) {
        bool found = false;
        for (std::string_view k : known)
            found = found || k == key;
        if (!found)
            Warning(Join(path, key), "unknown key, ignored");
    }
}

// Whole numbers are accepted too, so 3 reads as 3.0.
std::optional<float> JsonReader::Float(const Json& value, std::string_view path,
                                       std::optional<float> min, std::optional<float> max) {
    if (!value.is_number()) {
        Error(path, "expected a number" + Range(min, max) + ", got " + DescribeJson(value));
        return std::nullopt;
    }
    const double v = value.get<double>();
    // Compared as double, before narrowing to float. Both bounds are inclusive, and a value
    // outside is refused rather than clamped.
    if (!std::isfinite(v) || (min && v < *min) || (max && v > *max)) {
        Error(path, "expected a number" + Range(min, max) + ", got " + DescribeJson(value));
        return std::nullopt;
    }
    return static_cast<float>(v);
}

std::optional<int> JsonReader::Int(const Json& value, std::string_view path, std::optional<int> min,
                                   std::optional<int> max) {
    // Built before the type test because both error messages use it.
    const auto range = Range(min ? std::optional<double>(*min) : std::nullopt,
                             max ? std::optional<double>(*max) : std::nullopt);
    // A number written with a fraction is refused even when it is whole, so 3 passes and 3.0 does
    // not.
    if (!value.is_number_integer()) {
        Error(path, "expected a whole number" + range + ", got " + DescribeJson(value));
        return std::nullopt;
    }
    const long long v = value.get<long long>();
    // Read as 64 bits and compared before the cast, so 3000000000 is reported instead of being cut
    // down to some other int. A missing bound falls back to the limit of a 32-bit int.
    if (v < (min ? *min : INT32_MIN) || v > (max ? *max : INT32_MAX)) {
        Error(path, "expected a whole number" + range + ", got " + DescribeJson(value));
        return std::nullopt;
    }
    return static_cast<int>(v);
}

std::optional<bool> JsonReader::Bool(const Json& value, std::string_view path) {
    if (value.is_boolean())
        return value.get<bool>();
    Error(path, "expected true or false, got " + DescribeJson(value));
    return std::nullopt;
}

std::optional<std::string> JsonReader::String(const Json& value, std::string_view path) {
    if (value.is_string())
        return value.get<std::string>();
    Error(path, "expected a string, got " + DescribeJson(value));
    return std::nullopt;
}

std::optional<Engine::Vector2> JsonReader::Vec2(const Json& value, std::string_view path) {
    // The size is tested before the elements are indexed; a point with a third number is refused,
    // not shortened.
    if (value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number()) {
        const Engine::Vector2 v(value[0].get<float>(), value[1].get<float>());
        // Checked after the conversion, since a number too large for float can become infinite
        // there.
        if (std::isfinite(v.x) && std::isfinite(v.y))
            return v;
    }
    Error(path, "expected a point [x, z] of two numbers, got " + DescribeJson(value));
    return std::nullopt;
}

std::optional<Engine::Vector3> JsonReader::Vec3(const Json& value, std::string_view path) {
    if (value.is_array() && value.size() == 3 && value[0].is_number() && value[1].is_number() &&
        value[2].is_number()) {
        const Engine::Vector3 v(value[0].get<float>(), value[1].get<float>(),
                                value[2].get<float>());
        if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z))
            return v;
    }
    Error(path, "expected a vector [x, y, z] of three numbers, got " + DescribeJson(value));
    return std::nullopt;
}

// Like Vec3, but a zero or negative component also fails the whole value, so a caller never
// receives a flat or inverted size.
std::optional<Engine::Vector3> JsonReader::Size3(const Json& value, std::string_view path) {
    if (value.is_array() && value.size() == 3 && value[0].is_number() && value[1].is_number() &&
        value[2].is_number()) {
        const Engine::Vector3 v(value[0].get<float>(), value[1].get<float>(),
                                value[2].get<float>());
        if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && v.x > 0.f &&
            v.y > 0.f && v.z > 0.f)
            return v;
    }
    Error(path, "expected a size [x, y, z] of three numbers above 0, got " + DescribeJson(value));
    return std::nullopt;
}

// Accepts two notations that share one error: text falls to it on a wrong length, a missing '#' or
// a bad digit, an array on a wrong count, a non-number or a channel outside 0..1.
std::optional<Engine::Color> JsonReader::Colour(const Json& value, std::string_view path) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if ((text.size() == 7 || text.size() == 9) && text[0] == '#') {
            // Alpha starts at 1, so the six-digit form gives an opaque colour.
            float channels[4] = {0.f, 0.f, 0.f, 1.f};
            bool ok = true;
            // Each step takes the two digits after position i, skipping the '#'. For "#FF8000" i
            // runs 0, 2, 4 and gives 1, 128 / 255 (about 0.502) and 0; nine characters add i = 6
            // for alpha.
            for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
                const int hi = HexDigit(text[i + 1]);
                const int lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
                if (hi < 0 || lo < 0) {
                    ok = false;
                    break;
                }
                channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
            }
            if (ok)
                return Engine::Color{channels[0], channels[1], channels[2], channels[3]};
        }
    } else if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        float channels[4] = {0.f, 0.f, 0.f, 1.f};
        bool ok = true;
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Also ends the loop when the previous channel was out of range, so the first fault
            // decides.
            ok = ok && value[i].is_number();
            if (!ok)
                break;
            channels[i] = value[i].get<float>();
            ok = channels[i] >= 0.f && channels[i] <= 1.f;
        }
        if (ok)
            return Engine::Color{channels[0], channels[1], channels[2], channels[3]};
    }
    Error(path, "expected a colour \"#RRGGBB\" or [r, g, b] in 0..1, got " + DescribeJson(value));
    return std::nullopt;
}

std::optional<CollectableType> JsonReader::Kind(const Json& value, std::string_view path) {
    // The name must be one ParseEnum accepts; a non-string and an unknown name share the error
    // below, whose list of kinds is written by hand and has to follow CollectableType.
    if (value.is_string())
        if (auto kind = ParseEnum<CollectableType>(value.get<std::string>()))
            return kind;
    Error(path,
          "expected a collectable kind (Bomb, Bullet, C4, GasCan, Grenade, Gun, Mine, Nuke, "
          "ShotgunShell, Shuriken, SMG), got " +
              DescribeJson(value));
    return std::nullopt;
}

// An absent key gives the fallback without a message, a malformed or out-of-range one gives it
// after an error. With bounds 0 to 10 and fallback 5, a stored 12 yields 5, not 10. The fallback
// itself isn't checked against the bounds.
float JsonReader::Float(const Json& object, std::string_view path, std::string_view key,
                        float fallback, std::optional<float> min, std::optional<float> max) {
    const Json* member = Member(object, path, key, false);
    if (!member)
        return fallback;
    return Float(*member, Join(path, key), min, max).value_or(fallback);
}

int JsonReader::Int(const Json& object, std::string_view path, std::string_view key, int fallback,
                    std::optional<int> min, std::optional<int> max) {
    const Json* member = Member(object, path, key, false);
    if (!member)
        return fallback;
    // The joined path makes the error name the member rather than the object around it.
    return Int(*member, Join(path, key), min, max).value_or(fallback);
}

bool JsonReader::Bool(const Json& object, std::string_view path, std::string_view key,
                      bool fallback) {
    const Json* member = Member(object, path, key, false);
    if (!member)
        return fallback;
    // Only true and false count; 0, 1 or "true" log an error and give the fallback.
    return Bool(*member, Join(path, key)).value_or(fallback);
}

std::string JsonReader::String(const Json& object, std::string_view path, std::string_view key,
                               std::string_view fallback) {
    const Json* member = Member(object, path, key, false);
    if (!member)
        return std::string(fallback);
    // An empty string in the asset is a valid value and does not trigger the fallback.
    return String(*member, Join(path, key)).value_or(std::string(fallback));
}

}  // namespace Gulpa

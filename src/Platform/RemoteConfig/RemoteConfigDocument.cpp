/*
 * Turns a response body into a flat map of key to text, checked against the types of the defaults.
 * ParseRemoteConfigDocument rejects the body as a whole when it is too large or no JSON object;
 * past that point a bad entry costs only itself. Expect decides whether a value fits its default,
 * ValueText gives the text to keep, and Refuse writes the warning for an entry left out.
 */
#include "Platform/RemoteConfig/RemoteConfigDocument.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "Engine/Log/Debug.h"

namespace Platform {

namespace {

using Json = nlohmann::json;

// Integers are tested before numbers because is_number is true for them as well.
std::string_view JsonTypeName(const Json& value) {
    if (value.is_number_integer())
        return "an integer";
    if (value.is_number())
        return "a number";
    if (value.is_string())
        return "a string";
    if (value.is_boolean())
        return "a bool";
    if (value.is_null())
        return "null";
    return value.is_array() ? "an array" : "an object";
}

// The parser stores non-negative integers as unsigned, so those need a range check:
// 9223372036854775807 fits, 9223372036854775808 does not. A number written with a fraction, such
// as 3.0, is a float and does not count as an integer.
bool FitsInt64(const Json& value) {
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return value.is_number_integer();
}

// The expected kind of a key with a default, as a description, and whether value has it.
std::pair<std::string_view, bool> Expect(const DefaultValue& fallback, const Json& value) {
    if (std::holds_alternative<std::string>(fallback))
        return {"a string", value.is_string()};
    if (std::holds_alternative<std::int64_t>(fallback))
        return {"a 64-bit integer", FitsInt64(value)};
    return {"a bool", value.is_boolean()};
}

std::string ValueText(const Json& value) {
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_boolean())
        return value.get<bool>() ? "true" : "false";
    return value.dump();
}

// A key as it may be logged: printable ASCII only, at most 64 characters.
std::string Printable(std::string_view key) {
    std::string out;
    for (const char c : key.substr(0, 64))
        out += (c >= 0x20 && c < 0x7f) ? c : '?';
    return key.size() > 64 ? out + "..." : out;
}

void Refuse(const std::string& key, std::string_view found, std::string_view expected) {
    Engine::Debug::LogWarning("Remote config: '" + Printable(key) + "' is " + std::string(found) +
                              ", not " + std::string(expected) + "; it keeps its default");
}

}  // namespace

std::string DefaultText(const DefaultValue& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    if (const auto* number = std::get_if<std::int64_t>(&value))
        return std::to_string(*number);
    return std::get<bool>(value) ? "true" : "false";
}

std::optional<std::map<std::string, std::string>> ParseRemoteConfigDocument(
    std::string_view body, const std::map<std::string, DefaultValue, std::less<>>& defaults) {
    if (body.size() > kMaxRemoteConfigBytes) {
        Engine::Debug::LogWarning("Remote config: the response is larger than 1 MiB; ignored");
        return std::nullopt;
    }
    // The last argument turns off exceptions: malformed text yields a discarded value, which is
    // tested next.
    const Json root = Json::parse(body.begin(), body.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Engine::Debug::LogWarning(root.is_discarded()
                                      ? "Remote config: the response is not valid JSON; ignored"
                                      : "Remote config: the response is " +
                                            std::string(JsonTypeName(root)) +
                                            ", not a JSON object; ignored");
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : root.items()) {
        if (!value.is_primitive() || value.is_null()) {
            Refuse(key, JsonTypeName(value), "a string, a number or a bool");
            continue;
        }
        if (const auto it = defaults.find(key); it != defaults.end()) {
            const auto [expected, ok] = Expect(it->second, value);
            if (!ok) {
                Refuse(key, JsonTypeName(value), expected);
                continue;
            }
        }
        values[key] = ValueText(value);
    }
    return values;
}

}  // namespace Platform

#pragma once
// Parsing of JSON text that never throws: text that is not JSON, and JSON holding a number too
// large for a double (1e999), both give nothing and a fault that says where and what.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

struct JsonFault {
    std::size_t Line = 1;    // from 1
    std::size_t Column = 1;  // from 1
    std::string What;        // the parser's explanation
};

// The parsed document, or nullopt with fault filled in.
std::optional<nlohmann::json> ParseJson(std::string_view text, JsonFault& fault);

}  // namespace Engine

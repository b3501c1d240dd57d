#include "Engine/Resources/JsonText.h"

#include "Engine/Resources/Resources.h"

namespace Engine {

namespace {

// Accepts every event and keeps where the parser gave up: the parser reports a number it cannot
// hold with its position only to a SAX handler, not in the exception it throws.
class FaultFinder final : public nlohmann::json::json_sax_t {
public:
    std::size_t Offset = 0;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::json::exception&) override {
        Offset = position > 0 ? position - 1 : 0;
        return false;
    }
};

void Locate(std::string_view text, std::size_t offset, JsonFault& fault) {
    const auto [line, column] = LineAndColumn(text, offset);
    fault.Line = line;
    fault.Column = column;
}

}  // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text, JsonFault& fault) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        Locate(text, e.byte > 0 ? e.byte - 1 : 0, fault);
        fault.What = e.what();
    } catch (const nlohmann::json::exception& e) {  // a number out of range
        FaultFinder finder;
        nlohmann::json::sax_parse(text, &finder);
        Locate(text, finder.Offset, fault);
        fault.What = e.what();
    }
    return std::nullopt;
}

}  // namespace Engine

#pragma once
// Values that must never reach a log or an event file (the SDK key, ad unit identifiers, the
// consent test device identifier). The settings readers register them; the event logs replace
// every occurrence by "<redacted>" before they write a line. Thread-safe.
#include <string>
#include <string_view>

namespace Platform {

class Secrets {
public:
    static constexpr std::string_view Mark = "<redacted>";

    // Values shorter than four characters are not kept (they would match ordinary text).
    static void Register(std::string_view value);
    // The text with every registered value replaced by Mark.
    static std::string Redact(std::string text);
    static bool Empty();
    static void Reset();
};

}  // namespace Platform

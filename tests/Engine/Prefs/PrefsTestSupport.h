#pragma once
// Shared pieces of the preference tests: a temporary folder, a log capture, and a table of keys
// and values that a text-based store would mangle.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Log/Debug.h"
#include "Engine/LogCapture.h"

namespace PrefsTest {

// A fresh, uniquely named folder below the system's temporary folder, removed afterwards. The
// folder itself is not created: opening a store must create it.
class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        _path = std::filesystem::temp_directory_path() /
                ("gulpa-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(_path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(std::string_view name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

using EngineTest::LogCapture;
using EngineTest::LogLine;

struct Entry {
    const char* Name;
    std::u16string Key;
    std::u16string Value;
};

inline std::u16string Units(std::initializer_list<char16_t> units) {
    return units;
}

inline std::u16string EveryUnit() {
    std::u16string all;
    for (unsigned unit = 0; unit <= 0xFFFF; ++unit)
        all.push_back(static_cast<char16_t>(unit));
    return all;
}

// Keys are pairwise distinct, including keys that differ only by a trailing NUL or by byte order.
inline std::vector<Entry> ScrambledEntries() {
    using namespace std::string_literals;
    std::vector<Entry> entries = {
        {"empty key and value", u"", u""},
        {"plain", u"a", u"plain value"},
        {"trailing NUL makes another key", u"a\0"s, u"after a NUL"},
        {"NUL inside", u"x\0y"s, u"\0\0z\0"s},
        {"control codes", u"\x01\x1b\x7f", Units({1, 2, 3, 8, 9, 10, 13, 27, 31, 127, 0x85})},
        {"lone high surrogate", Units({0xD800}), Units({u'v', 0xDBFF})},
        {"lone low surrogate", Units({0xDC00, u'k'}), Units({0xDFFF})},
        {"reversed pair", Units({0xDC00, 0xD800}), Units({0xDFFF, 0xDBFF, u'!'})},
        {"non-BMP pairs", u"\U0001F600", u"\U00010000\U0010FFFF"},
        {"byte order mark and noncharacters", Units({0xFEFF, u'b'}),
         Units({0xFEFF, 0xFFFE, 0xFFFF})},
        {"low byte only", Units({0x0001}), u"one"},
        {"high byte only", Units({0x0100}), u"two hundred fifty-six"},
        {"every unit", u"all", EveryUnit()},
    };
    return entries;
}

}  // namespace PrefsTest

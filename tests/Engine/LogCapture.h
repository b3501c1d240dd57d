#pragma once
// Captures every engine log line while it lives, for tests that check what was reported.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Log/Debug.h"

namespace EngineTest {

struct LogLine {
    Engine::LogLevel Level;
    std::string Text;
};

// Captures every log line while it lives.
class LogCapture {
public:
    LogCapture() {
        Engine::Debug::SetSink([this](Engine::LogLevel level, std::string_view text) {
            Lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { Engine::Debug::SetSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> At(Engine::LogLevel level) const {
        std::vector<std::string> found;
        for (const LogLine& line : Lines)
            if (line.Level == level)
                found.push_back(line.Text);
        return found;
    }
    std::vector<std::string> Problems() const {
        std::vector<std::string> found;
        for (const LogLine& line : Lines)
            if (line.Level >= Engine::LogLevel::Warning)
                found.push_back(line.Text);
        return found;
    }
    // True when a warning or error contains every one of parts.
    bool HasProblem(std::initializer_list<std::string_view> parts) const {
        for (const std::string& line : Problems()) {
            bool all = true;
            for (std::string_view p : parts)
                all = all && line.find(p) != std::string::npos;
            if (all)
                return true;
        }
        return false;
    }
    std::vector<std::string> Errors() const { return At(Engine::LogLevel::Error); }
    void Clear() { Lines.clear(); }

    std::vector<LogLine> Lines;
};

}  // namespace EngineTest

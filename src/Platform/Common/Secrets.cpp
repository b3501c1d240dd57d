/*
 * Keeps one process-wide list of strings and masks them in text on request. Register keeps the
 * list free of duplicates and sorted by length, and Redact walks it in that order. A value masks
 * only text that passes through Redact after it was registered.
 */
#include "Platform/Common/Secrets.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace Platform {

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::string> values;
};

Registry& State() {
    static Registry registry;
    return registry;
}

}  // namespace

void Secrets::Register(std::string_view value) {
    if (value.size() < 4)
        return;
    Registry& r = State();
    std::lock_guard lock(r.mutex);
    if (std::find(r.values.begin(), r.values.end(), value) != r.values.end())
        return;
    r.values.emplace_back(value);
    // Longest first, so that a value containing another is replaced as a whole.
    std::sort(r.values.begin(), r.values.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

std::string Secrets::Redact(std::string text) {
    Registry& r = State();
    std::lock_guard lock(r.mutex);
    for (const std::string& secret : r.values) {
        // The search resumes behind the inserted Mark, so a secret that occurs in Mark itself,
        // such as "redacted", does not match its own replacement endlessly.
        for (std::size_t at = text.find(secret); at != std::string::npos;
             at = text.find(secret, at + Mark.size()))
            text.replace(at, secret.size(), Mark);
    }
    return text;
}

bool Secrets::Empty() {
    std::lock_guard lock(State().mutex);
    return State().values.empty();
}

void Secrets::Reset() {
    std::lock_guard lock(State().mutex);
    State().values.clear();
}

}  // namespace Platform

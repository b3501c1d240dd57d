/*
 * Turns an application identifier into a store link, records it and hands it to the installed
 * opener. Open takes its link from LinkFor, which answers only after IsValidApplicationId has
 * accepted the identifier, so no other link is recorded or opened. The record and the opener sit
 * in one function-local static that the class's static methods share without a lock.
 */
#include "Platform/Store/StorePage.h"

#include "Engine/Log/Debug.h"
#include "Engine/Resources/Settings.h"

namespace Platform {

namespace {

struct StoreState {
    std::vector<std::string> opened;
    StorePage::Opener opener;
};

StoreState& State() {
    static StoreState state;
    return state;
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsSegmentChar(char c) {
    return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

bool IsValidSegment(std::string_view segment) {
    if (segment.empty() || !IsAsciiLetter(segment.front()))
        return false;
    for (char c : segment)
        if (!IsSegmentChar(c))
            return false;
    return true;
}

// The refused value as it may appear in a log line: printable ASCII only, at most 64 characters.
std::string Printable(std::string_view text) {
    constexpr std::size_t kShown = 64;
    std::string shown;
    for (char c : text.substr(0, kShown))
        shown += (c >= 0x20 && c < 0x7F) ? c : '?';
    if (text.size() > kShown)
        shown += "...";
    return shown;
}

}  // namespace

std::string StorePage::ApplicationId() {
    return Engine::Settings::GetString(kApplicationIdSetting, kDefaultApplicationId);
}

bool StorePage::IsValidApplicationId(std::string_view applicationId) {
    int segments = 0;
    // Checks one segment per round, then cuts it off together with its dot: "com.gulpa.game"
    // passes with three segments, "com" fails with one, and "com." fails because an empty segment
    // is left after the dot.
    while (true) {
        const std::size_t dot = applicationId.find('.');
        if (!IsValidSegment(applicationId.substr(0, dot)))
            return false;
        ++segments;
        if (dot == std::string_view::npos)
            return segments >= 2;
        applicationId.remove_prefix(dot + 1);
    }
}

std::optional<std::string> StorePage::LinkFor(std::string_view applicationId) {
    if (!IsValidApplicationId(applicationId))
        return std::nullopt;
    return std::string(kLinkPrefix) + std::string(applicationId);
}

bool StorePage::Open(std::string_view applicationId) {
    const std::optional<std::string> link = LinkFor(applicationId);
    if (!link) {
        Engine::Debug::LogWarning("Store page not opened: the application identifier \"" +
                                  Printable(applicationId) +
                                  "\" is not a reverse-domain name such as com.gulpa.game");
        return false;
    }
    // Recorded before the opener runs, so true means accepted and not that a page appeared.
    State().opened.push_back(*link);
    if (State().opener)
        State().opener(*link);
    return true;
}

bool StorePage::OpenOwnPage() {
    return Open(ApplicationId());
}

const std::vector<std::string>& StorePage::Opened() {
    return State().opened;
}

void StorePage::SetOpener(Opener opener) {
    State().opener = std::move(opener);
}

void StorePage::Reset() {
    State() = StoreState();
}

}  // namespace Platform

#pragma once
// Stand-in of the platform's store: opening the store page of an application. The link is built
// from the application identifier (setting "ApplicationId", default "com.gulpa.game") only after
// its form has been checked, so that nothing from the settings can change what the link points
// at or how it is opened. Every accepted request is recorded; a headless run opens nothing. The
// window build installs an opener (SetOpener) that hands the link to the desktop, for example
// `xdg-open LINK` started with posix_spawnp and an argument vector, never through a shell.
// Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class StorePage {
public:
    using Opener = std::function<void(const std::string& link)>;

    static constexpr std::string_view kApplicationIdSetting = "ApplicationId";
    static constexpr std::string_view kDefaultApplicationId = "com.gulpa.game";
    static constexpr std::string_view kLinkPrefix =
        "https://play.google.com/store/apps/details?id=";

    // The game's own identifier from the settings (not checked here; Open checks it).
    static std::string ApplicationId();

    // Reverse-domain form: at least two dot-separated segments, each starting with an ASCII
    // letter and made of ASCII letters, digits and underscores.
    static bool IsValidApplicationId(std::string_view applicationId);
    // The store link of a well-formed identifier; nullopt for a malformed one.
    static std::optional<std::string> LinkFor(std::string_view applicationId);

    // Records the link and hands it to the opener, if one is installed. A malformed identifier
    // is refused with one warning: nothing is recorded or opened, and the answer is false.
    static bool Open(std::string_view applicationId);
    // Open(ApplicationId()).
    static bool OpenOwnPage();

    // The links of every accepted request since the last Reset, in order.
    static const std::vector<std::string>& Opened();
    // nullptr: record only.
    static void SetOpener(Opener opener);
    // Forgets the requests and the opener (tests).
    static void Reset();
};

}  // namespace Platform

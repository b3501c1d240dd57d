#pragma once
// Hands a store link to the desktop: `xdg-open LINK`, started with posix_spawnp and an argument
// vector (no shell, so nothing in the link is interpreted), reaped in the background. Only links
// of the store page's own form are passed on.
#include <string>

namespace Gulpa::App {

// True when xdg-open was started; a link of another form, or a failed start, logs one line.
bool OpenWithDesktop(const std::string& link);
// The link StorePage may hand to the desktop: its prefix and then only identifier characters.
bool IsStoreLink(const std::string& link);

}  // namespace Gulpa::App

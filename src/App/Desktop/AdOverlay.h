#pragma once
// How the window shows the advertisement stand-ins: a full-screen advertisement as a card over a
// dimmed game with its kind, its countdown and, once it may be closed, a close button; each
// visible banner as a strip at the bottom (or top) of the screen. Shapes in screen pixels.
#include <optional>
#include <vector>

#include "Engine/Render/UiDrawList.h"
#include "Platform/Ads/AdScreen.h"

namespace Gulpa::App {

struct AdOverlay {
    std::vector<Engine::UiItem> Items;
    // Where a click closes the full-screen advertisement (only while it is closable).
    std::optional<Engine::Rect> CloseButton;
    bool BlocksGame = false;  // a full-screen advertisement takes every pointer
};

AdOverlay LayoutAds(const std::optional<Platform::FullScreenAdState>& fullScreen,
                    const std::vector<Platform::BannerState>& banners, Engine::Vector2 screen);

// What the window does with a pointer press while an advertisement is up: true when the press
// belongs to the overlay (and must not reach the game); closes the advertisement when the press
// is on the close button.
bool HandleAdPress(const AdOverlay& overlay, Engine::Vector2 position);

}  // namespace Gulpa::App

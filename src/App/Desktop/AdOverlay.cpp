/*
 * Builds the picture of the current advertisements as a flat list of UI items in pixels, and
 * answers presses while a full-screen one is up. LayoutAds adds the banners first and the card
 * after them, so the list runs from back to front. The resulting overlay also carries whether the
 * game is blocked and where the close button is, and HandleAdPress reads just these two, so it
 * should get the overlay that is on screen. The y axis points up: a banner at the top has the
 * larger y.
 */
#include "App/Desktop/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Gulpa::App {

namespace {

using Engine::Color;
using Engine::Rect;
using Engine::UiItem;
using Engine::Vector2;

// Banner points to pixels: a phone screen is about 360 x 640 points; a window of another shape
// is scaled by its tighter side, as the game's canvases are.
constexpr float kPointsAcross = 360.f;
constexpr float kPointsHigh = 640.f;

UiItem Box(const Rect& rect, Color colour, Engine::UiSprite sprite = Engine::UiSprite::Rect) {
    UiItem item;
    item.Kind = Engine::UiItemKind::Image;
    item.Sprite = sprite;
    item.Colour = colour;
    item.Placement.LocalRect = rect;
    return item;
}

UiItem Label(const Rect& rect, std::string text, float size, Color colour = Color::White()) {
    UiItem item;
    item.Kind = Engine::UiItemKind::Text;
    item.Characters = std::move(text);
    item.FontSize = size;
    item.Colour = colour;
    item.Placement.LocalRect = rect;
    return item;
}

// There is no default case, so compilers can warn when a new kind is added; the return after the
// switch covers values outside the enumeration.
const char* KindName(Platform::ScreenAdKind kind) {
    switch (kind) {
        case Platform::ScreenAdKind::Interstitial:
            return "Advertisement";
        case Platform::ScreenAdKind::Rewarded:
            return "Rewarded advertisement";
        case Platform::ScreenAdKind::AppOpen:
            return "Welcome back";
        case Platform::ScreenAdKind::ConsentForm:
            return "Your privacy";
    }
    return "Advertisement";
}

void AddCard(const Platform::FullScreenAdState& ad, Vector2 screen, AdOverlay& out) {
    out.BlocksGame = true;
    out.Items.push_back(Box({{0.f, 0.f}, screen}, {0.f, 0.f, 0.f, 0.72f}));
    // 0.5625 is 9/16, so unit is the width of the largest upright 9:16 area that fits: 1080 for a
    // 1080 x 1920 window, 607.5 for 1920 x 1080. All card sizes derive from it.
    const float unit = std::min(screen.x, screen.y * 0.5625f);
    const Vector2 c = screen * 0.5f;
    const Vector2 half{unit * 0.42f, unit * 0.6f};
    out.Items.push_back(Box({c - half, c + half}, {0.96f, 0.96f, 0.98f, 1.f}));
    // The coloured strip for the title covers the top 22.5% of the card, from 0.55 of the half
    // height up to the edge.
    out.Items.push_back(
        Box({{c.x - half.x, c.y + half.y * 0.55f}, c + half}, {0.2f, 0.45f, 0.85f, 1.f}));
    const float text = unit * 0.06f;
    out.Items.push_back(
        Label({{c.x - half.x, c.y + half.y * 0.55f}, c + half}, KindName(ad.Kind), text * 1.1f));
    const std::string from = ad.Source + (ad.Placement.empty() ? "" : " · " + ad.Placement);
    out.Items.push_back(Label({{c.x - half.x, c.y}, {c.x + half.x, c.y + half.y * 0.4f}}, from,
                              text * 0.8f, {0.25f, 0.25f, 0.3f, 1.f}));
    // Rounded up, so 4.2 seconds left shows 5 and 0 appears only once the time is over. The max
    // keeps a negative rest from showing.
    const int seconds = static_cast<int>(std::ceil(std::max(ad.TimeLeft, 0.0)));
    const std::string countdown =
        ad.Finished ? "Thanks for watching" : std::to_string(seconds) + " s";
    out.Items.push_back(Label({{c.x - half.x, c.y - half.y * 0.5f}, {c.x + half.x, c.y}}, countdown,
                              text * 1.6f, {0.1f, 0.1f, 0.15f, 1.f}));
    // Leaves CloseButton unset, so HandleAdPress swallows presses without closing anything.
    if (!ad.Closable)
        return;
    const float r = unit * 0.07f;
    // The centre lies 1.4 radii in from the card's corner, which leaves a gap of 0.4 radii to both
    // edges.
    const Vector2 corner{c.x + half.x - r * 1.4f, c.y + half.y - r * 1.4f};
    const Rect close{corner - Vector2(r), corner + Vector2(r)};
    out.CloseButton = close;
    out.Items.push_back(Box(close, {0.f, 0.f, 0.f, 0.55f}, Engine::UiSprite::Disc));
    out.Items.push_back(Label(close, "X", r * 1.1f));
}

void AddBanner(const Platform::BannerState& banner, Vector2 screen, AdOverlay& out) {
    const float perPoint = std::min(screen.x / kPointsAcross, screen.y / kPointsHigh);
    // In a 720 x 1280 window a point is 2 pixels, so a banner without a height gets 50 points, or
    // 100 pixels. Without a width it spans the window.
    const float height = static_cast<float>(banner.Height > 0 ? banner.Height : 50) * perPoint;
    const float width = banner.Width > 0 ? static_cast<float>(banner.Width) * perPoint : screen.x;
    const float left = (screen.x - width) * 0.5f;
    float y0 = 0.f;
    if (banner.Position == Platform::ViewPosition::Top)
        y0 = screen.y - height;
    else if (banner.Position == Platform::ViewPosition::Centered)
        y0 = (screen.y - height) * 0.5f;
    const Rect strip{{left, y0}, {left + width, y0 + height}};
    out.Items.push_back(Box(strip, {0.12f, 0.12f, 0.16f, 0.95f}));
    const char* what = banner.Kind == Platform::AdKind::MRec ? "Ad · rectangle" : "Ad · banner";
    out.Items.push_back(Label(strip, what, height * 0.35f, {0.85f, 0.85f, 0.9f, 1.f}));
}

}  // namespace

AdOverlay LayoutAds(const std::optional<Platform::FullScreenAdState>& fullScreen,
                    const std::vector<Platform::BannerState>& banners, Vector2 screen) {
    AdOverlay out;
    for (const Platform::BannerState& b : banners)
        AddBanner(b, screen, out);
    if (fullScreen)
        AddCard(*fullScreen, screen, out);
    return out;
}

// Returns true when the press belongs to the advertisement and must not reach the game. That
// includes presses beside the close button; banners alone block nothing.
bool HandleAdPress(const AdOverlay& overlay, Vector2 position) {
    if (!overlay.BlocksGame)
        return false;
    if (overlay.CloseButton && overlay.CloseButton->Contains(position))
        Platform::AdScreen::CloseFullScreen();
    return true;
}

}  // namespace Gulpa::App

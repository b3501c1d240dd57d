#pragma once
// Reads one frame of the UI as a player would: where each visible text's letters are, what is
// drawn behind them (translucent layers over the 3D view, taken at its darkest and at its
// brightest; texts under 90 % opacity are fading and left out), and the WCAG contrast ratio between
// the two. Also paints the frame's UI into an image (over a neutral ground) for a person to look
// at.
#include <string>
#include <vector>

#include "App/Desktop/GlyphSource.h"
#include "App/Desktop/Png.h"
#include "Engine/Render/UiDrawList.h"

namespace GulpaTest {

struct AuditedText {
    std::string Characters;
    Engine::Rect Box;        // the letters' bounds, screen pixels
    double Contrast = 21.0;  // worst over the letters and over a dark or bright 3D view
};

struct ScreenAuditResult {
    std::vector<AuditedText> Texts;
    std::vector<std::string>
        Faults;  // one line each: unreadable, outside, under the banner, overlap
};

// WCAG 2 relative luminance and contrast ratio.
double Luminance(const Engine::Color& colour);
double ContrastRatio(const Engine::Color& a, const Engine::Color& b);

// items: the frame's UI in drawing order (videos already expanded into their shapes);
// banner: the banner's strip (empty rect when none).
ScreenAuditResult AuditScreen(const std::vector<Engine::UiItem>& items, Engine::Vector2 screen,
                              const Engine::Rect& banner, Gulpa::App::GlyphSource& glyphs,
                              double minimumContrast);

// The items painted over a ground-coloured background, rows top to bottom.
Gulpa::App::RgbaImage PaintUi(const std::vector<Engine::UiItem>& items, Engine::Vector2 screen,
                              Gulpa::App::GlyphSource& glyphs,
                              const std::vector<std::uint8_t>& atlas, int atlasSize);

}  // namespace GulpaTest

/*
 * Packs one-channel coverage images into a single square texture: a few shapes drawn at
 * construction, then glyphs rendered the first time they are asked for. Glyph looks in the cache
 * and calls Rasterise on a miss, which takes space from Reserve and marks the pixels dirty for
 * TakeDirty. Space is never given back, so a full atlas stays full and later glyphs may get no
 * image.
 */
#include "App/Desktop/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_ttf.h>

#include "Engine/Log/Debug.h"

namespace Gulpa::App {

namespace {

constexpr int kShapeSize = 128;
constexpr int kPad = 2;

// Coverage of a disc (inner 0) or ring at a pixel of a size × size square, antialiased.
std::uint8_t Coverage(int x, int y, int size, float inner) {
    // For size 128 the centre is 64 and the outer radius 63. Coverage falls from 1 at distance
    // 62.5 to 0 at 63.5, which gives a soft edge one pixel wide.
    const float c = static_cast<float>(size) * 0.5f;
    const float d = std::hypot(static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c);
    const float outer = c - 1.f;
    float a = std::clamp(outer - d + 0.5f, 0.f, 1.f);
    // The hole is cut with the same soft edge: an inner value of 0.82 puts it at radius 0.82 * 63
    // = 51.66.
    if (inner > 0.f)
        a *= std::clamp(d - inner * outer + 0.5f, 0.f, 1.f);
    return static_cast<std::uint8_t>(a * 255.f);
}

}  // namespace

std::filesystem::path GlyphAtlas::DefaultFont() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

GlyphAtlas::GlyphAtlas(const std::filesystem::path& font)
    : _pixels(static_cast<std::size_t>(kSize) * kSize, 0) {
    // The shapes come before the font, so they and the fallback box exist even when the
    // constructor returns early.
    DrawShapes();
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Engine::Debug::LogWarning(std::string("Fonts are unavailable (") + TTF_GetError() +
                                  "); texts are drawn as boxes");
        return;
    }
    _font = TTF_OpenFont(font.c_str(), static_cast<int>(kBaseSize));
    if (!_font) {
        Engine::Debug::LogWarning("The UI font " + font.string() +
                                  " cannot be opened; texts are drawn as boxes (install "
                                  "fonts-dejavu-core)");
        return;
    }
    _ascent = static_cast<float>(TTF_FontAscent(_font));
    // SDL_ttf gives the descent as a negative number, the same sign as the default it replaces.
    _descent = static_cast<float>(TTF_FontDescent(_font));
}

GlyphAtlas::~GlyphAtlas() {
    if (_font)
        TTF_CloseFont(_font);
}

AtlasRegion GlyphAtlas::Region(int x, int y, int width, int height) const {
    const float s = static_cast<float>(kSize);
    return {static_cast<float>(x) / s, static_cast<float>(y) / s, static_cast<float>(x + width) / s,
            static_cast<float>(y + height) / s};
}

// Fills rows from left to right and opens a new one below the tallest item when the width runs
// out. The shapes take x = 0, 10, 140 and 270, so the first glyph starts at 296. The padding keeps
// neighbours from bleeding into each other when sampled.
AtlasRegion GlyphAtlas::Reserve(int width, int height, int& x, int& y) {
    if (_penX + width + kPad > kSize) {
        _penX = 0;
        _penY += _rowHeight + kPad;
        _rowHeight = 0;
    }
    if (_penY + height > kSize) {
        // A position of -1 tells the caller there is no room and nothing may be written. The pen
        // stays put, so a lower glyph may still fit later.
        x = y = -1;
        return _white;
    }
    x = _penX;
    y = _penY;
    _penX += width + kPad;
    _rowHeight = std::max(_rowHeight, height);
    return Region(x, y, width, height);
}

void GlyphAtlas::DrawShapes() {
    int x = 0, y = 0;
    Reserve(8, 8, x, y);
    for (int j = 0; j < 8; ++j)
        std::fill_n(&_pixels[static_cast<std::size_t>(y + j) * kSize + x], 8, 255);
    // Only the middle 2 by 2 pixels of the block are used, so sampling at the region's edge still
    // reads full coverage.
    _white = Region(x + 3, y + 3, 2, 2);
    for (int shape = 0; shape < 2; ++shape) {
        Reserve(kShapeSize, kShapeSize, x, y);
        for (int j = 0; j < kShapeSize; ++j)
            for (int i = 0; i < kShapeSize; ++i)
                _pixels[static_cast<std::size_t>(y + j) * kSize + x + i] =
                    Coverage(i, j, kShapeSize, shape == 0 ? 0.f : 0.82f);
        (shape == 0 ? _disc : _ring) = Region(x, y, kShapeSize, kShapeSize);
    }
    // The stand-in for a glyph without a font: an outlined box.
    Reserve(24, 40, x, y);
    // Draws a 20 by 32 outline 3 pixels thick, leaving a margin inside the 24 by 40 cell.
    for (int j = 4; j < 36; ++j)
        for (int i = 2; i < 22; ++i)
            _pixels[static_cast<std::size_t>(y + j) * kSize + x + i] =
                (j < 7 || j > 32 || i < 5 || i > 18) ? 255 : 0;
    _box = Region(x, y, 24, 40);
}

GlyphImage GlyphAtlas::Rasterise(char32_t codepoint) {
    GlyphImage g;
    if (!_font) {
        g.Present = codepoint != U' ';
        // Without a font each character is 24 wide and advances 26.4, so the boxes stand slightly
        // apart; a space advances but is not drawn.
        g.Width = kBaseSize * 0.5f;
        g.Advance = kBaseSize * 0.55f;
        g.Region = _box;
        return g;
    }
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    // A code point the font lacks borrows the image of '?', which is then cached under both.
    if (!TTF_GlyphIsProvided32(_font, codepoint) ||
        TTF_GlyphMetrics32(_font, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0)
        return Glyph(U'?');
    g.Advance = static_cast<float>(advance);
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(_font, codepoint, {255, 255, 255, 255});
    if (!rendered)
        return g;
    // In RGBA32 the bytes lie in the order R, G, B, A on every platform, so coverage is the byte
    // at offset 3. The text is rendered in white and only its alpha matters.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!surface)
        return g;
    int x = 0, y = 0;
    g.Region = Reserve(surface->w, surface->h, x, y);
    // When the atlas is full the glyph keeps its advance, so the text around it holds its spacing.
    if (x >= 0) {
        SDL_LockSurface(surface);
        for (int j = 0; j < surface->h; ++j) {
            // Rows are stepped by pitch, which can be larger than four bytes per pixel times the
            // width.
            const auto* row =
                static_cast<const std::uint8_t*>(surface->pixels) + j * surface->pitch;
            for (int i = 0; i < surface->w; ++i)
                _pixels[static_cast<std::size_t>(y + j) * kSize + x + i] = row[i * 4 + 3];
        }
        SDL_UnlockSurface(surface);
        g.Present = surface->w > 0 && codepoint != U' ';
        g.Width = static_cast<float>(surface->w);
        _dirty = true;
    }
    SDL_FreeSurface(surface);
    return g;
}

// The returned reference stays valid as more glyphs are added, since unordered_map does not move
// its elements.
const GlyphImage& GlyphAtlas::Glyph(char32_t codepoint) {
    if (auto it = _glyphs.find(codepoint); it != _glyphs.end())
        return it->second;
    // Reserve the entry first: a missing glyph falls back to '?', which must not recurse.
    _glyphs[codepoint] = GlyphImage{};
    // A font without '?' gets an empty image for it, which ends the chain of fallbacks.
    GlyphImage g = codepoint == U'?' && _font && !TTF_GlyphIsProvided32(_font, U'?')
                       ? GlyphImage{}
                       : Rasterise(codepoint);
    return _glyphs[codepoint] = g;
}

// The flag starts out true, so the first call reports the built-in shapes even before a glyph is
// added.
bool GlyphAtlas::TakeDirty() {
    const bool dirty = _dirty;
    _dirty = false;
    return dirty;
}

}  // namespace Gulpa::App

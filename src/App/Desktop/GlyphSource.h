#pragma once
// Where the 2D pass finds its pictures: glyphs of the UI font and the built-in shapes (a white
// block for plain rectangles, a disc, a ring), all regions of one texture atlas. The desktop
// window implements it over SDL_ttf; tests use a fixed fake.
#include <cstdint>

namespace Gulpa::App {

struct AtlasRegion {
    float U0 = 0.f, V0 = 0.f, U1 = 0.f, V1 = 0.f;
};

struct GlyphImage {
    bool Present = false;  // false: the font has no such glyph (nothing is drawn, it advances)
    float Width = 0.f;     // of its bitmap, in pixels at BaseSize
    float Advance = 0.f;
    AtlasRegion Region;
};

class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    virtual const GlyphImage& Glyph(char32_t codepoint) = 0;
    // Pixel size the glyphs are rasterised at; a text of font size s is scaled by s / BaseSize.
    virtual float BaseSize() const = 0;
    // Above and below the baseline, at BaseSize (descent is negative); a glyph's bitmap spans
    // from Descent to Ascent.
    virtual float Ascent() const = 0;
    virtual float Descent() const = 0;
    virtual AtlasRegion White() const = 0;
    virtual AtlasRegion Disc() const = 0;
    virtual AtlasRegion Ring() const = 0;
};

}  // namespace Gulpa::App

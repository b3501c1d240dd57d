#pragma once
// The 2D pass's texture: glyphs of DejaVu Sans rasterised by SDL_ttf on first use and packed in
// rows, next to the built-in shapes (white block, disc, ring). One channel of coverage; the
// window uploads it again when a glyph was added. Without the font (or SDL_ttf) every glyph is a
// plain box, so texts still show where they are.
#include <cstdint>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "App/Desktop/GlyphSource.h"

typedef struct _TTF_Font TTF_Font;

namespace Gulpa::App {

class GlyphAtlas final : public GlyphSource {
public:
    static constexpr int kSize = 1024;
    static constexpr float kBaseSize = 48.f;

    // Opens the font; logs one line and falls back to boxes when it can't.
    explicit GlyphAtlas(const std::filesystem::path& font);
    ~GlyphAtlas() override;
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    const GlyphImage& Glyph(char32_t codepoint) override;
    float BaseSize() const override { return kBaseSize; }
    float Ascent() const override { return _ascent; }
    float Descent() const override { return _descent; }
    AtlasRegion White() const override { return _white; }
    AtlasRegion Disc() const override { return _disc; }
    AtlasRegion Ring() const override { return _ring; }

    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    // True once after glyphs were added (the texture needs uploading).
    bool TakeDirty();
    bool HasFont() const { return _font != nullptr; }

    // The default UI font of this system.
    static std::filesystem::path DefaultFont();

private:
    AtlasRegion Reserve(int width, int height, int& x, int& y);
    AtlasRegion Region(int x, int y, int width, int height) const;
    void DrawShapes();
    GlyphImage Rasterise(char32_t codepoint);

    TTF_Font* _font = nullptr;
    float _ascent = kBaseSize * 0.8f;
    float _descent = -kBaseSize * 0.2f;
    std::vector<std::uint8_t> _pixels;
    std::unordered_map<char32_t, GlyphImage> _glyphs;
    int _penX = 0, _penY = 0, _rowHeight = 0;
    AtlasRegion _white, _disc, _ring, _box;
    bool _dirty = true;
};

}  // namespace Gulpa::App

#pragma once
// Lays a widget's text out in its rectangle: inline sprite tags become icons (a coin), lines
// break at line feeds and wrap at spaces when wider than the rectangle, and the block is aligned
// as the text asks. Positions are in the widget's own units (its rect), y up.
#include <string>
#include <vector>

#include "App/Desktop/GlyphSource.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectTransform.h"

namespace Gulpa::App {

struct PlacedGlyph {
    Engine::Rect Box;  // in the rect's units
    AtlasRegion Region;
    bool Icon = false;  // an inline sprite
};

std::vector<PlacedGlyph> LayoutText(const std::string& text, float fontSize,
                                    Engine::TextAlignment alignment, const Engine::Rect& rect,
                                    GlyphSource& glyphs);

// UTF-8 to code points; a malformed byte becomes U+FFFD.
std::u32string DecodeUtf8(const std::string& text);

}  // namespace Gulpa::App

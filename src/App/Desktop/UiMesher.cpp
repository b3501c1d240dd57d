/*
 * Flattens UI items into one triangle list, in item order, so later items paint over earlier ones.
 * Images become a polygon fan, texts become two passes of quads from LayoutText, and a video is
 * expanded into image items that go through the same path again. Positions are transformed to
 * screen space here on the CPU, and each vertex carries its own colour and atlas position, so
 * items with different transforms can share a buffer. The output vector is appended to and never
 * cleared.
 */
#include "App/Desktop/UiMesher.h"

#include <array>
#include <span>

#include "App/Desktop/TextLayout.h"
#include "App/Desktop/TutorialClip.h"

namespace Gulpa::App {

namespace {

constexpr Engine::Color kCoin{1.f, 0.78f, 0.2f, 1.f};

AtlasRegion RegionFor(Engine::UiSprite sprite, GlyphSource& glyphs) {
    switch (sprite) {
        case Engine::UiSprite::Disc:
            return glyphs.Disc();
        case Engine::UiSprite::Ring:
            return glyphs.Ring();
        case Engine::UiSprite::Rect:
            break;
    }
    // Plain rectangles sample the white region, so they need no separate untextured path.
    return glyphs.White();
}

Vertex2D Make(const glm::mat3& toScreen, Engine::Vector2 p, float u, float v,
              const Engine::Color& c) {
    // The third component of 1 makes the matrix's translation apply to the point.
    const glm::vec3 s = toScreen * glm::vec3(p, 1.f);
    return {s.x, s.y, u, v, c.r, c.g, c.b, c.a};
}

// A convex polygon as a fan; uv from the polygon's place in rect mapped onto region.
void AppendPolygon(std::span<const Engine::Vector2> polygon, const Engine::Rect& rect,
                   const AtlasRegion& region, const glm::mat3& toScreen, const Engine::Color& c,
                   std::vector<Vertex2D>& out) {
    const Engine::Vector2 size = rect.Size();
    auto vertex = [&](Engine::Vector2 p) {
        // A rectangle with no width or height would divide by zero; its vertices take the region's
        // edge instead.
        const float fu = size.x != 0.f ? (p.x - rect.Min.x) / size.x : 0.f;
        const float fv = size.y != 0.f ? (p.y - rect.Min.y) / size.y : 0.f;
        // V runs against y: the bottom of the rectangle gets V1 and the top V0.
        return Make(toScreen, p, region.U0 + (region.U1 - region.U0) * fu,
                    region.V1 + (region.V0 - region.V1) * fv, c);
    };
    // n corners give n - 2 triangles, a quad 0-1-2 and 0-2-3. Writing the test as i + 1 < size
    // also copes with an empty polygon, where size - 2 would wrap around.
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
        out.push_back(vertex(polygon[0]));
        out.push_back(vertex(polygon[i]));
        out.push_back(vertex(polygon[i + 1]));
    }
}

void AppendQuad(const Engine::Rect& box, const AtlasRegion& region, const glm::mat3& toScreen,
                const Engine::Color& c, std::vector<Vertex2D>& out) {
    // The corners go round the edge in order; a crossed order would make the fan overlap itself.
    const std::array<Engine::Vector2, 4> corners{box.Min, Engine::Vector2{box.Min.x, box.Max.y},
                                                 box.Max, Engine::Vector2{box.Max.x, box.Min.y}};
    AppendPolygon(corners, box, region, toScreen, c, out);
}

void AppendText(const Engine::UiItem& item, GlyphSource& glyphs, std::vector<Vertex2D>& out) {
    const auto placed = LayoutText(item.Characters, item.FontSize, item.Alignment,
                                   item.Placement.LocalRect, glyphs);
    // The shadow's alpha follows the text's, so both fade together.
    const Engine::Color shadow{0.f, 0.f, 0.f, item.Colour.a * 0.45f};
    const float offset = item.FontSize * 0.05f;
    glm::mat3 shifted = item.Placement.ToScreen;
    // glm fills matrices by column, so the last three values are the translation. Multiplied on
    // the right, it acts in the widget's own units before scaling: a font size of 20 moves the
    // shadow 1 unit right and 1 down.
    shifted = shifted * glm::mat3(1.f, 0.f, 0.f, 0.f, 1.f, 0.f, offset, -offset, 1.f);
    // All shadows go in before the first glyph, so no shadow darkens a neighbouring letter.
    for (const PlacedGlyph& g : placed)
        AppendQuad(g.Box, g.Region, shifted, shadow, out);
    for (const PlacedGlyph& g : placed)
        AppendQuad(g.Box, g.Region, item.Placement.ToScreen, g.Icon ? kCoin : item.Colour, out);
}

}  // namespace

void AppendUiItem(const Engine::UiItem& item, GlyphSource& glyphs, std::vector<Vertex2D>& out) {
    switch (item.Kind) {
        case Engine::UiItemKind::Image: {
            const Engine::Rect& rect = item.Placement.LocalRect;
            // Texture coordinates come from the full rectangle, not the filled part, so a partly
            // filled image is cut off rather than squeezed.
            AppendPolygon(Engine::FilledPolygon(rect, item.Type, item.Method, item.FillOrigin,
                                                item.FillClockwise, item.FillAmount),
                          rect, RegionFor(item.Sprite, glyphs), item.Placement.ToScreen,
                          item.Colour, out);
            break;
        }
        case Engine::UiItemKind::Text:
            AppendText(item, glyphs, out);
            break;
        case Engine::UiItemKind::Video:
            // The clip's frame holds only Image items, so this recursion ends after one level.
            AppendUiItems(TutorialClipFrame(item), glyphs, out);
            break;
    }
}

void AppendUiItems(const std::vector<Engine::UiItem>& items, GlyphSource& glyphs,
                   std::vector<Vertex2D>& out) {
    for (const Engine::UiItem& item : items)
        AppendUiItem(item, glyphs, out);
}

}  // namespace Gulpa::App

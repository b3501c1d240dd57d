/*
 * Judges whether the texts of one UI frame can be read, and paints that frame in software.
 * AuditScreen lays out each text, maps its letters to screen pixels, and blends the images drawn
 * earlier at each letter's centre to find the colour behind it. Texts that are blank, fading, tiny
 * or covered are dropped first; the rest are measured and compared with the texts kept before
 * them. Item order is drawing order throughout, so an index tells what lies below a text and what
 * lies above it. Screen y grows upwards.
 */
#include "App/Desktop/ScreenAudit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "App/Desktop/TextLayout.h"
#include "App/Desktop/UiMesher.h"

namespace GulpaTest {

namespace {

using Engine::Color;
using Engine::Rect;
using Engine::UiItem;
using Engine::Vector2;

// Texts drawn at less than this opacity are fading in or out (a pop-up rising away).
constexpr float kFading = 0.9f;

// An empty string counts as blank too, since all_of holds for an empty range.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n'; });
}

// Maps all four corners, because under a rotation the extremes may come from any of them. The
// result starts inside out so that the first corner sets both ends.
Rect Bounds(const UiItem& item, const Rect& local) {
    Rect out{Vector2(1e9f), Vector2(-1e9f)};
    for (Vector2 corner : {local.Min, Vector2(local.Min.x, local.Max.y), local.Max,
                           Vector2(local.Max.x, local.Min.y)}) {
        const Vector2 p = item.Placement.ToScreenPoint(corner);
        out.Min = glm::min(out.Min, p);
        out.Max = glm::max(out.Max, p);
    }
    return out;
}

// A point is inside when it lies on the same side of every edge. Taking the first sign found as
// the reference makes this work for either winding.
bool InsideConvex(const std::vector<Vector2>& polygon, Vector2 p) {
    if (polygon.size() < 3)
        return false;
    int sign = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vector2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // On the edge's line: it favours neither side, so a point on the border counts as inside.
        if (std::abs(cross) < 1e-6f)
            continue;
        const int s = cross > 0.f ? 1 : -1;
        if (sign != 0 && s != sign)
            return false;
        sign = s;
    }
    return true;
}

// Whether the image paints the screen point (its filled part, its round shape).
bool Paints(const UiItem& image, Vector2 screenPoint) {
    const auto local = image.Placement.FromScreenPoint(screenPoint);
    if (!local)
        return false;
    const Rect& rect = image.Placement.LocalRect;
    if (image.Sprite == Engine::UiSprite::Ring)
        return false;  // an outline: nothing solid behind a text
    if (image.Sprite == Engine::UiSprite::Disc) {
        const Vector2 half = rect.Size() * 0.5f;
        if (half.x <= 0.f || half.y <= 0.f)
            return false;
        // Dividing by the half size turns the ellipse into a unit circle. In a 40 by 20 rect, a
        // point 15 right and 8 up of the centre gives (0.75, 0.8), whose squared length 1.2 puts
        // it outside the disc though inside the rect.
        const Vector2 d = (*local - rect.Center()) / half;
        if (glm::dot(d, d) > 1.f)
            return false;
    }
    return InsideConvex(Engine::FilledPolygon(rect, image.Type, image.Method, image.FillOrigin,
                                              image.FillClockwise, image.FillAmount),
                        *local);
}

Color Over(const Color& top, const Color& below) {
    return {top.r * top.a + below.r * (1.f - top.a), top.g * top.a + below.g * (1.f - top.a),
            top.b * top.a + below.b * (1.f - top.a), 1.f};
}

// What the images drawn before item `upTo` leave at the point, over the given 3D view.
Color Behind(const std::vector<UiItem>& items, std::size_t upTo, Vector2 p, const Color& view) {
    Color colour = view;
    for (std::size_t j = 0; j < upTo; ++j)
        if (items[j].Kind == Engine::UiItemKind::Image && Paints(items[j], p))
            colour = Over(items[j].Colour, colour);
    return colour;
}

// Whether opaque images drawn after item `from` cover every one of the points.
bool Covered(const std::vector<UiItem>& items, std::size_t from,
             const std::vector<Vector2>& points) {
    // Different images may hide different letters, but one visible letter keeps the whole text in
    // the audit. An empty list would count as covered.
    for (Vector2 p : points) {
        bool hidden = false;
        for (std::size_t j = from + 1; j < items.size() && !hidden; ++j)
            hidden = items[j].Kind == Engine::UiItemKind::Image && items[j].Colour.a >= 0.99f &&
                     Paints(items[j], p);
        if (!hidden)
            return false;
    }
    return true;
}

bool Overlap(const Rect& a, const Rect& b) {
    // Boxes must intrude by more than a pixel on both axes. With one ending at x = 100, a
    // neighbour starting at 99 passes and one starting at 98 overlaps.
    constexpr float kSlack = 1.f;  // touching letters of neighbouring lines are fine
    return a.Min.x + kSlack < b.Max.x && b.Min.x + kSlack < a.Max.x && a.Min.y + kSlack < b.Max.y &&
           b.Min.y + kSlack < a.Max.y;
}

// Line breaks become slashes so that a fault stays on one line.
std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text)
        out += c == '\n' ? '/' : c;
    return out + "\"";
}

}  // namespace

// The channel weights add up to 1, so white has luminance 1 and black 0.
double Luminance(const Color& c) {
    auto channel = [](float v) {
        const double s = std::clamp(static_cast<double>(v), 0.0, 1.0);
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// The lighter colour goes on top, so the order of arguments doesn't matter. Black and white give
// 1.05 / 0.05 = 21, the highest ratio possible.
double ContrastRatio(const Color& a, const Color& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

ScreenAuditResult AuditScreen(const std::vector<UiItem>& items, Vector2 screen, const Rect& banner,
                              Gulpa::App::GlyphSource& glyphs, double minimumContrast) {
    ScreenAuditResult result;
    const Rect window{Vector2(0.f), screen};
    const bool hasBanner = banner.Size().x > 0.f && banner.Size().y > 0.f;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const UiItem& item = items[i];
        if (item.Kind != Engine::UiItemKind::Text || IsBlank(item.Characters))
            continue;
        if (item.Colour.a < kFading)
            continue;  // fading in or out: not meant to be read at this moment
        // The layout is in the item's own units; Bounds then carries each glyph to screen pixels.
        const auto placed = Gulpa::App::LayoutText(item.Characters, item.FontSize, item.Alignment,
                                                   item.Placement.LocalRect, glyphs);
        // The box starts inside out and the contrast at its maximum, so that each letter can only
        // widen the one and lower the other.
        AuditedText text{item.Characters, {Vector2(1e9f), Vector2(-1e9f)}, 21.0};
        std::vector<Vector2> letters;
        for (const Gulpa::App::PlacedGlyph& glyph : placed) {
            const Rect box = Bounds(item, glyph.Box);
            if (box.Size().x < 0.5f || box.Size().y < 0.5f)
                continue;
            text.Box.Min = glm::min(text.Box.Min, box.Min);
            text.Box.Max = glm::max(text.Box.Max, box.Max);
            letters.push_back(box.Center());
        }
        if (letters.empty() || text.Box.Size().y < 2.f)
            continue;  // scaled to nothing (popping in) or no printable letter
        if (Covered(items, i, letters))
            continue;  // under an opaque panel drawn above it
        // White text straight on the 3D view gets 21:1 over black but 1:1 over white, so it needs
        // a backing. Behind an opaque panel both views give the same figure.
        for (const Color view : {Color::Black(), Color::White()})
            for (Vector2 p : letters) {
                const Color behind = Behind(items, i, p, view);
                // The text's own alpha counts: a translucent letter is blended with its background
                // before the two are compared.
                text.Contrast =
                    std::min(text.Contrast, ContrastRatio(Over(item.Colour, behind), behind));
            }
        char figure[32];
        std::snprintf(figure, sizeof figure, "%.2f:1", text.Contrast);
        if (text.Contrast < minimumContrast)
            result.Faults.push_back(Quote(text.Characters) + " has contrast " + figure);
        if (text.Box.Min.x < window.Min.x - 0.5f || text.Box.Min.y < window.Min.y - 0.5f ||
            text.Box.Max.x > window.Max.x + 0.5f || text.Box.Max.y > window.Max.y + 0.5f)
            result.Faults.push_back(Quote(text.Characters) + " runs out of the window");
        if (hasBanner && Overlap(text.Box, banner))
            result.Faults.push_back(Quote(text.Characters) + " lies under the banner");
        // Looking only at earlier texts reports each pair once. The current text is added after
        // this loop, otherwise it would overlap itself.
        for (const AuditedText& earlier : result.Texts)
            if (Overlap(earlier.Box, text.Box))
                result.Faults.push_back(Quote(text.Characters) + " overlaps " +
                                        Quote(earlier.Characters));
        result.Texts.push_back(std::move(text));
    }
    return result;
}

Gulpa::App::RgbaImage PaintUi(const std::vector<UiItem>& items, Vector2 screen,
                              Gulpa::App::GlyphSource& glyphs,
                              const std::vector<std::uint8_t>& atlas, int atlasSize) {
    const int width = static_cast<int>(screen.x), height = static_cast<int>(screen.y);
    std::vector<float> rgb(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = 0.42f;  // the ground's green
        rgb[i + 1] = 0.62f;
        rgb[i + 2] = 0.38f;
    }
    std::vector<Gulpa::App::Vertex2D> vertices;
    Gulpa::App::AppendUiItems(items, glyphs, vertices);
    // Takes the nearest texel. The clamp matters at u or v = 1, which would otherwise index one
    // past the last column or row.
    auto coverage = [&](float u, float v) {
        const int x = std::clamp(static_cast<int>(u * atlasSize), 0, atlasSize - 1);
        const int y = std::clamp(static_cast<int>(v * atlasSize), 0, atlasSize - 1);
        return atlas[static_cast<std::size_t>(y) * atlasSize + x] / 255.f;
    };
    for (std::size_t t = 0; t + 2 < vertices.size(); t += 3) {
        const auto &a = vertices[t], &b = vertices[t + 1], &c = vertices[t + 2];
        const float area = (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
        // This is twice the signed area, and the weights below divide by it, so degenerate
        // triangles must go.
        if (std::abs(area) < 1e-6f)
            continue;
        // The pixel range is clipped to the image; for a triangle wholly outside, the range is
        // empty and the loops don't run.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.X, b.X, c.X}))));
        const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max({a.X, b.X, c.X}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.Y, b.Y, c.Y}))));
        const int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max({a.Y, b.Y, c.Y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                // Edge functions; a pixel on an edge shared by two triangles belongs to one of
                // them only (the top-left rule), so translucent quads show no seam.
                const float e0 = (c.X - b.X) * (py - b.Y) - (c.Y - b.Y) * (px - b.X);
                const float e1 = (a.X - c.X) * (py - c.Y) - (a.Y - c.Y) * (px - c.X);
                const float e2 = (b.X - a.X) * (py - a.Y) - (b.Y - a.Y) * (px - a.X);
                // Makes the edge values positive inside for either winding.
                const float sign = area > 0.f ? 1.f : -1.f;
                auto inside = [&](float e, const Gulpa::App::Vertex2D& from,
                                  const Gulpa::App::Vertex2D& to) {
                    const float d = e * sign;
                    if (d != 0.f)
                        return d > 0.f;
                    // Two triangles that share an edge run along it in opposite directions once
                    // the winding is evened out, so exactly one of them passes this test.
                    const float dx = (to.X - from.X) * sign, dy = (to.Y - from.Y) * sign;
                    return dy < 0.f || (dy == 0.f && dx > 0.f);
                };
                if (!inside(e0, b, c) || !inside(e1, c, a) || !inside(e2, a, b))
                    continue;
                // Each edge value belongs to the corner opposite: e0 to a, e1 to b. The three add
                // up to the area, so w2 follows from the other two.
                const float w0 = e0 / area, w1 = e1 / area, w2 = 1.f - w0 - w1;
                const float u = w0 * a.U + w1 * b.U + w2 * c.U;
                const float v = w0 * a.V + w1 * b.V + w2 * c.V;
                // Colour and alpha come from the first corner alone, so a triangle is flat; only
                // the atlas position is interpolated.
                const float alpha = a.A * coverage(u, v);
                float* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
                p[0] = a.R * alpha + p[0] * (1.f - alpha);
                p[1] = a.G * alpha + p[1] * (1.f - alpha);
                p[2] = a.B * alpha + p[2] * (1.f - alpha);
            }
    }
    Gulpa::App::RgbaImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            // The buffer's row 0 is the bottom of the screen, while the image's row 0 is its top.
            std::uint8_t* out = image.At(x, height - 1 - y);
            // Adding 0.5 rounds to nearest: 0.38 gives 96.9, stored as 97 rather than 96.
            for (int k = 0; k < 3; ++k)
                out[k] = static_cast<std::uint8_t>(std::clamp(p[k], 0.f, 1.f) * 255.f + 0.5f);
            out[3] = 255;
        }
    return image;
}

}  // namespace GulpaTest

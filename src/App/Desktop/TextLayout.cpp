/*
 * Turns a string into placed boxes with atlas regions. Tokenise flattens the parsed runs into
 * glyph and icon tokens, BreakLines groups these into measured lines, and LayoutText aligns the
 * block and walks each line with a pen position. Measuring and placing both go through Advance, so
 * a line's stored width matches the distance the pen travels. The font's metrics are in its base
 * size and are scaled to the requested size throughout.
 */
#include "App/Desktop/TextLayout.h"

#include <algorithm>

namespace Gulpa::App {

namespace {

// One thing on a line: a glyph or an inline icon.
struct Token {
    char32_t Codepoint = 0;
    bool Icon = false;
};

struct Line {
    std::vector<Token> Tokens;
    float Width = 0.f;
};

constexpr float kIconAdvance = 1.f;  // of the font size
// The icon is drawn smaller than its advance, which leaves a tenth of the font size free on each
// side.
constexpr float kIconSize = 0.8f;

float Advance(const Token& t, GlyphSource& glyphs, float scale, float fontSize) {
    return t.Icon ? fontSize * kIconAdvance : glyphs.Glyph(t.Codepoint).Advance * scale;
}

// Line feeds stay in the list as ordinary tokens; BreakLines consumes them.
std::vector<Token> Tokenise(const std::string& text) {
    std::vector<Token> tokens;
    for (const Engine::TextRun& run : Engine::Text::ParseRuns(text)) {
        if (run.SpriteIndex >= 0) {
            tokens.push_back({0, true});
            continue;
        }
        for (char32_t c : DecodeUtf8(run.Characters))
            tokens.push_back({c, false});
    }
    return tokens;
}

// Breaks at line feeds, and at the last space before a line grows wider than maxWidth.
std::vector<Line> BreakLines(const std::vector<Token>& tokens, float maxWidth, GlyphSource& g,
                             float scale, float fontSize) {
    // There is at least one line even for empty text, so lines.back() is valid from the start.
    std::vector<Line> lines(1);
    // An index into the current last line, meaningful only while hasSpace is true. Every new line
    // clears the flag, since the index would point into the line before.
    std::size_t lastSpace = 0;
    bool hasSpace = false;
    for (const Token& t : tokens) {
        if (!t.Icon && t.Codepoint == U'\n') {
            lines.emplace_back();
            hasSpace = false;
            continue;
        }
        Line& line = lines.back();
        const float a = Advance(t, g, scale, fontSize);
        // Without a space to break at, a long word runs past the edge, and a width of zero or less
        // turns wrapping off. Example with advances of 10 and maxWidth 45: in "ab cd" the d would
        // make 50, so the first line keeps "ab" (20), the next starts with "c" (10), and d is then
        // added to it (20).
        if (line.Width + a > maxWidth && hasSpace && maxWidth > 0.f) {
            Line next;
            // The + 1 skips the space itself, which ends up on neither line, so centred and
            // right-aligned lines are not shifted by it.
            next.Tokens.assign(line.Tokens.begin() + static_cast<long>(lastSpace) + 1,
                               line.Tokens.end());
            line.Tokens.resize(lastSpace);
            line.Width = 0.f;
            for (const Token& k : line.Tokens)
                line.Width += Advance(k, g, scale, fontSize);
            for (const Token& k : next.Tokens)
                next.Width += Advance(k, g, scale, fontSize);
            lines.push_back(std::move(next));
            hasSpace = false;
        }
        // Fetched again because the wrap may have added a line, and push_back can leave the
        // earlier reference dangling.
        Line& current = lines.back();
        if (!t.Icon && t.Codepoint == U' ') {
            lastSpace = current.Tokens.size();
            hasSpace = true;
        }
        current.Tokens.push_back(t);
        current.Width += a;
    }
    return lines;
}

int Column(Engine::TextAlignment a) {  // 0 left, 1 centre, 2 right
    using A = Engine::TextAlignment;
    if (a == A::TopLeft || a == A::Left || a == A::BottomLeft)
        return 0;
    if (a == A::TopRight || a == A::Right || a == A::BottomRight)
        return 2;
    return 1;
}

int Row(Engine::TextAlignment a) {  // 0 top, 1 middle, 2 bottom
    using A = Engine::TextAlignment;
    if (a == A::TopLeft || a == A::Top || a == A::TopRight)
        return 0;
    if (a == A::BottomLeft || a == A::Bottom || a == A::BottomRight)
        return 2;
    return 1;
}

}  // namespace

std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Continuation bytes that follow the lead byte.
        const int extra = c < 0x80         ? 0
                          : (c >> 5) == 6  ? 1
                          : (c >> 4) == 14 ? 2
                          : (c >> 3) == 30 ? 3
                                           : -1;
        // The last byte needed sits at i + extra, so that index must be inside the text before the
        // loop below reads it.
        const bool truncated = extra > 0 && i + static_cast<std::size_t>(extra) >= text.size();
        if (extra < 0 || truncated) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 continuation bytes.
        // E2 82 AC gives 2, then 0x82, then U+20AC.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            ok = ok && (n & 0xC0) == 0x80;
            cp = (cp << 6) | (n & 0x3F);
        }
        out.push_back(ok ? cp : U'\uFFFD');
        // A broken sequence advances by one byte only, so valid text right after the bad lead
        // survives: C3 41 gives U+FFFD and then A.
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

std::vector<PlacedGlyph> LayoutText(const std::string& text, float fontSize,
                                    Engine::TextAlignment alignment, const Engine::Rect& rect,
                                    GlyphSource& glyphs) {
    std::vector<PlacedGlyph> placed;
    // The base size is a divisor below, so a font without one yields no glyphs.
    if (fontSize <= 0.f || glyphs.BaseSize() <= 0.f)
        return placed;
    const float scale = fontSize / glyphs.BaseSize();
    const float ascent = glyphs.Ascent() * scale, descent = glyphs.Descent() * scale;
    // Descent is measured upwards from the baseline and so is normally negative; subtracting it
    // adds the part below.
    const float lineHeight = ascent - descent;
    const std::vector<Line> lines =
        BreakLines(Tokenise(text), rect.Size().x, glyphs, scale, fontSize);
    const float block = lineHeight * static_cast<float>(lines.size());
    const int row = Row(alignment), column = Column(alignment);
    // With y up, top is the upper edge of the first line. Two lines of height 10 in a rectangle
    // from 0 to 100 start at 100 for top, 20 for bottom and 60 for middle.
    float top = row == 0 ? rect.Max.y : row == 2 ? rect.Min.y + block : rect.Center().y + block / 2;
    for (const Line& line : lines) {
        const float baseline = top - ascent;
        float x = column == 0   ? rect.Min.x
                  : column == 2 ? rect.Max.x - line.Width
                                : rect.Center().x - line.Width / 2;
        for (const Token& t : line.Tokens) {
            if (t.Icon) {
                const float size = fontSize * kIconSize;
                const float mid = baseline + (ascent + descent) / 2;
                const float left = x + (fontSize * kIconAdvance - size) / 2;
                placed.push_back(
                    {{{left, mid - size / 2}, {left + size, mid + size / 2}}, glyphs.Disc(), true});
            } else if (const GlyphImage& g = glyphs.Glyph(t.Codepoint); g.Present) {
                // The box runs over the full ascent and descent whatever the character, so a
                // glyph's image is expected to cover that whole height.
                placed.push_back(
                    {{{x, baseline + descent}, {x + g.Width * scale, baseline + ascent}},
                     g.Region,
                     false});
            }
            // Runs for glyphs that are not present too, so a character without an image still
            // takes its room on the line.
            x += Advance(t, glyphs, scale, fontSize);
        }
        top -= lineHeight;
    }
    return placed;
}

}  // namespace Gulpa::App

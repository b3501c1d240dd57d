/*
 * Tests the text layout, the UI mesher, the advertisement overlay, the frame statistics and the
 * store link check, each through plain calls with hand-computed results. FixedGlyphs stands in for
 * a real font, so text widths are whole multiples of the font size. Rects have y growing upwards,
 * so the top of a 960 high screen is y = 960. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "App/Desktop/AdOverlay.h"
#include "App/Desktop/DesktopOpener.h"
#include "App/Desktop/FrameStats.h"
#include "App/Desktop/TextLayout.h"
#include "App/Desktop/UiMesher.h"

using namespace Gulpa::App;

namespace {

// Every glyph 10 wide with an advance of 10, at a base size of 10; ascent 8, descent -2.
class FixedGlyphs final : public GlyphSource {
public:
    const GlyphImage& Glyph(char32_t c) override {
        // One slot serves all characters, so the returned reference shows the latest glyph asked
        // for. A caller has to use it before asking for the next.
        _glyph = {c != U' ', 10.f, 10.f, {0.5f, 0.5f, 0.6f, 0.6f}};
        return _glyph;
    }
    float BaseSize() const override { return 10.f; }
    float Ascent() const override { return 8.f; }
    float Descent() const override { return -2.f; }
    AtlasRegion White() const override { return {0.f, 0.f, 0.01f, 0.01f}; }
    AtlasRegion Disc() const override { return {0.1f, 0.1f, 0.2f, 0.2f}; }
    AtlasRegion Ring() const override { return {0.2f, 0.2f, 0.3f, 0.3f}; }

private:
    GlyphImage _glyph;
};

TEST(TextLayoutTest, SpriteTagsBecomeIconsAndTheLineIsCentred) {
    FixedGlyphs glyphs;
    const Engine::Rect rect{{0.f, 0.f}, {200.f, 40.f}};
    // Size 20 over the base size of 10 doubles each glyph. The line is 100 wide in a rect of 200,
    // which leaves 50 on the left.
    const auto placed =
        LayoutText("12  <sprite=0>", 20.f, Engine::TextAlignment::Center, rect, glyphs);
    ASSERT_EQ(placed.size(), 3u);  // two digits and the icon; spaces draw nothing
    EXPECT_FALSE(placed[0].Icon);
    EXPECT_TRUE(placed[2].Icon);
    // Width: 4 characters of 20 and the icon's 20 = 100, centred in 200.
    EXPECT_NEAR(placed[0].Box.Min.x, 50.f, 1e-4f);
    EXPECT_NEAR(placed[0].Box.Size().y, 20.f, 1e-4f);
    EXPECT_NEAR(placed[0].Box.Center().y, 20.f, 1e-4f);  // the line's middle is the rect's
}

TEST(TextLayoutTest, LongLinesWrapAtSpacesAndAlignmentPicksTheCorner) {
    FixedGlyphs glyphs;
    const Engine::Rect rect{{0.f, 0.f}, {40.f, 100.f}};  // "ab c" fits, "ab cd" does not
    const auto placed = LayoutText("ab cd", 10.f, Engine::TextAlignment::TopLeft, rect, glyphs);
    // At 10 a character the whole text would be 50 wide in a rect of 40. The space places no
    // glyph, so index 2 is the "c".
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_NEAR(placed[0].Box.Max.y, 100.f, 1e-4f);  // first line at the top
    EXPECT_NEAR(placed[2].Box.Min.x, 0.f, 1e-4f);    // "cd" starts a line of its own
    EXPECT_LT(placed[2].Box.Max.y, placed[0].Box.Min.y + 1e-4f);
    const auto right = LayoutText("ab", 10.f, Engine::TextAlignment::BottomRight, rect, glyphs);
    EXPECT_NEAR(right.back().Box.Max.x, 40.f, 1e-4f);
    EXPECT_NEAR(right.back().Box.Min.y, 0.f, 1e-4f);
}

TEST(TextLayoutTest, Utf8DecodesAndMalformedBytesAreReplaced) {
    // The literal with \xFF is split because the hex escape would otherwise take in the "a" as
    // another digit. The sequence cut short yields one replacement for each of its two bytes.
    const std::pair<std::string, std::u32string> cases[] = {
        {"abc", U"abc"},
        {"\xC2\xB7", U"\u00B7"},
        {"\xE2\x82\xAC!", U"\u20AC!"},
        {"\xF0\x9F\x92\xA3", U"\U0001F4A3"},
        {"\xFF"
         "a",
         U"\uFFFDa"},
        {"\xE2\x82", U"\uFFFD\uFFFD"},  // cut short
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(DecodeUtf8(in), out) << in;
}

TEST(UiMesherTest, AFilledImageCoversItsFilledPartInPixels) {
    FixedGlyphs glyphs;
    Engine::UiItem bar;
    bar.Kind = Engine::UiItemKind::Image;
    bar.Type = Engine::ImageType::Filled;
    bar.FillAmount = 0.5f;
    bar.Placement.LocalRect = {{-50.f, -10.f}, {50.f, 10.f}};
    bar.Placement.ToScreen = glm::mat3(2.f);  // two pixels a unit, centred at (100, 200)
    // Has to follow the line above, which also puts a 2 in the matrix's last corner; this replaces
    // the whole third column. Local x = -50 then lands at -50 * 2 + 100 = 0, and x = 0 at 100.
    bar.Placement.ToScreen[2] = {100.f, 200.f, 1.f};
    std::vector<Vertex2D> out;
    AppendUiItem(bar, glyphs, out);
    // The filled half is one quad, made of two triangles.
    ASSERT_EQ(out.size(), 6u);
    for (const Vertex2D& v : out) {
        EXPECT_GE(v.X, 0.f - 1e-3f);
        EXPECT_LE(v.X, 100.f + 1e-3f);  // the left half: -50 .. 0 units
        EXPECT_GE(v.Y, 180.f - 1e-3f);
        EXPECT_LE(v.Y, 220.f + 1e-3f);
    }
}

TEST(AdOverlayTest, AFullScreenAdvertisementIsACardThatTakesThePointer) {
    const Engine::Vector2 screen{540.f, 960.f};
    Platform::FullScreenAdState ad;
    ad.Kind = Platform::ScreenAdKind::Rewarded;
    ad.TimeLeft = 4.2;
    const AdOverlay waiting = LayoutAds(ad, {}, screen);
    EXPECT_TRUE(waiting.BlocksGame);
    EXPECT_FALSE(waiting.CloseButton) << "no close button before it may be closed";
    // The remaining 4.2 seconds are shown rounded up, as 5.
    bool countdown = false;
    for (const Engine::UiItem& item : waiting.Items)
        countdown = countdown || item.Characters == "5 s";
    EXPECT_TRUE(countdown);
    EXPECT_TRUE(HandleAdPress(waiting, {10.f, 10.f})) << "a press beside the card is swallowed";

    ad.Closable = true;
    const AdOverlay closable = LayoutAds(ad, {}, screen);
    // Stops the test here if there is no button, since the next line dereferences it.
    ASSERT_TRUE(closable.CloseButton);
    EXPECT_TRUE(Engine::Rect({{0.f, 0.f}, screen}).Contains(closable.CloseButton->Center()));

    const AdOverlay none = LayoutAds(std::nullopt, {}, screen);
    EXPECT_FALSE(none.BlocksGame);
    EXPECT_FALSE(HandleAdPress(none, {10.f, 10.f}));
}

TEST(AdOverlayTest, BannersAreStripsAtTheirEdge) {
    const Engine::Vector2 screen{540.f, 960.f};
    Platform::BannerState bottom;
    bottom.Height = 50;
    Platform::BannerState top = bottom;
    top.Position = Platform::ViewPosition::Top;
    const AdOverlay overlay = LayoutAds(std::nullopt, {bottom, top}, screen);
    EXPECT_FALSE(overlay.BlocksGame);
    ASSERT_EQ(overlay.Items.size(), 4u);  // a strip and a label each
    // Items come banner by banner, strip before label, so index 0 is the bottom strip and index 2
    // the top one.
    const Engine::Rect strip = overlay.Items[0].Placement.LocalRect;
    EXPECT_EQ(strip.Min, Engine::Vector2(0.f, 0.f));
    EXPECT_NEAR(strip.Max.x, 540.f, 1e-3f);
    EXPECT_NEAR(strip.Max.y, 50.f * 540.f / 360.f, 1e-3f);
    EXPECT_NEAR(overlay.Items[2].Placement.LocalRect.Max.y, 960.f, 1e-3f);

    // A landscape window scales the banner by its height, as the canvases: not 178 px high.
    const AdOverlay wide = LayoutAds(std::nullopt, {bottom}, {1280.f, 1024.f});
    // The height gives a scale of 1024 / 640 = 1.6, hence 80 px. At 540 by 960 width and height
    // both give 1.5, so only this landscape size can tell the two rules apart.
    EXPECT_NEAR(wide.Items[0].Placement.LocalRect.Max.x, 1280.f, 1e-3f);
    EXPECT_NEAR(wide.Items[0].Placement.LocalRect.Max.y, 50.f * 1024.f / 640.f, 1e-3f);
}

TEST(FrameStatsTest, MedianAndNinetyNinthPercentileByNearestRank) {
    std::vector<double> samples;
    // Filled in descending order, so the right figures need the samples to be ordered first.
    for (int i = 100; i >= 1; --i)
        samples.push_back(static_cast<double>(i));
    const FrameFigures f = SummariseFrames(samples);
    // Nearest rank picks an actual sample, the 50th of 100; averaging the middle two would give
    // 50.5.
    EXPECT_EQ(f.MedianMs, 50.0);
    EXPECT_EQ(f.P99Ms, 99.0);
    EXPECT_EQ(f.MaxMs, 100.0);
    // With one sample every figure is that sample, and with none the median is 0.
    EXPECT_EQ(SummariseFrames({7.0}).P99Ms, 7.0);
    EXPECT_EQ(SummariseFrames({}).MedianMs, 0.0);
}

TEST(DesktopOpenerTest, OnlyStoreLinksOfTheGamesOwnFormAreHandedOn) {
    // The second to fourth links begin just like the accepted one, so comparing the start isn't
    // enough: the id must be present and nothing foreign may follow it.
    const std::pair<const char*, bool> cases[] = {
        {"https://play.google.com/store/apps/details?id=com.gulpa.game", true},
        {"https://play.google.com/store/apps/details?id=com.gulpa.game;rm -rf ~", false},
        {"https://play.google.com/store/apps/details?id=com.x&y=$(id)", false},
        {"https://play.google.com/store/apps/details?id=", false},
        {"file:///etc/passwd", false},
        {"--help", false},
    };
    for (const auto& [link, ok] : cases)
        EXPECT_EQ(IsStoreLink(link), ok) << link;
}

}  // namespace

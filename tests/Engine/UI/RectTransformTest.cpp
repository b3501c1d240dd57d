/*
 * Checks the layout arithmetic of the UI: from anchors, pivot, offset and size to a rectangle in
 * screen pixels, and back from a screen point to local units. The screen size is passed to the
 * calls that measure, so one canvas can be checked against several screens in a single test.
 * Results depend on the canvas scale, which is tested on its own near the end, and on the scale
 * and rotation of the parents. A last test covers how text is split into runs of characters and
 * sprites.
 */
#include <gtest/gtest.h>

#include "Engine/UI/UiFixture.h"

using namespace Engine;

namespace {

class RectTransformTest : public EngineTest::UiTest {};

// Compares the corners one by one, within a thousandth of a pixel, and prints the case's name on a
// failure, since the tests call it several times.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.Min.x, expected.Min.x, 1e-3f) << what;
    EXPECT_NEAR(actual.Min.y, expected.Min.y, 1e-3f) << what;
    EXPECT_NEAR(actual.Max.x, expected.Max.x, 1e-3f) << what;
    EXPECT_NEAR(actual.Max.y, expected.Max.y, 1e-3f) << what;
}

TEST_F(RectTransformTest, ScreenRectFollowsAnchorsPivotAndCanvasScale) {
    struct Case {
        const char* Name;
        Vector2 Screen;
        float Match;
        Vector2 AnchorMin, AnchorMax, Pivot, Position, Size;
        Rect Expected;  // pixels
    } cases[] = {
        {"centred on the reference screen",
         {1080, 1920},
         0.5f,
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {200, 100},
         {{440, 910}, {640, 1010}}},
        {"stretched fills the screen",
         {1080, 1920},
         0.5f,
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {0, 0},
         {{0, 0}, {1080, 1920}}},
        {"top-left corner at half size",
         {540, 960},
         0.5f,
         {0, 1},
         {0, 1},
         {0, 1},
         {20, -30},
         {100, 50},
         {{10, 920}, {60, 945}}},
        {"square screen matching width",
         {1080, 1080},
         0.f,
         {1, 0},
         {1, 0},
         {1, 0},
         {0, 0},
         {100, 100},
         {{980, 0}, {1080, 100}}},
        {"square screen matching height",
         {1080, 1080},
         1.f,
         {1, 0},
         {1, 0},
         {1, 0},
         {0, 0},
         {100, 100},
         {{1023.75f, 0}, {1080, 56.25f}}},
        {"square screen halfway, stretched across with margins",
         {1080, 1080},
         0.5f,
         {0, .5f},
         {1, .5f},
         {.5f, .5f},
         {0, 0},
         {-40, 100},
         {{15, 502.5f}, {1065, 577.5f}}},
        {"pivot off centre with an offset",
         {1080, 1920},
         0.5f,
         {.5f, 0},
         {.5f, 0},
         {0, 0},
         {10, 20},
         {100, 40},
         {{550, 20}, {650, 60}}},
    };
    // Offsets and sizes are multiplied by the canvas scale, anchors by the screen. At half size
    // the top-left case starts at (0, 960), moves by (10, -15) and is 50 by 25 pixels, which gives
    // (10, 920) to (60, 945). In the halfway case the scale is 0.75, so the -40 of width becomes a
    // 15 pixel margin on each side.
    for (const Case& c : cases) {
        // Set for each case because the cases share one canvas and would otherwise inherit the
        // match of the one before.
        canvas->SetMatchWidthOrHeight(c.Match);
        auto* rect = Widget(c.Name, {0, 0}, {0, 0});
        rect->SetAnchors(c.AnchorMin, c.AnchorMax);
        rect->SetPivot(c.Pivot);
        rect->SetAnchoredPosition(c.Position);
        rect->SetSizeDelta(c.Size);
        ExpectRect(rect->ScreenRect(c.Screen), c.Expected, c.Name);
    }
}

TEST_F(RectTransformTest, ChildrenAreLaidOutInsideTheParentAndFollowItsScaleAndRotation) {
    RectTransform* parent = Widget("parent", {540, 960}, {400, 200});
    RectTransform* child = Widget("child", {0, 0}, {100, 50}, &parent->GetTransform());
    // Anchor and pivot both in the top-right corner make the child's corner coincide with the
    // parent's, at (740, 1060).
    child->SetAnchors({1, 1}, {1, 1});
    child->SetPivot({1, 1});
    const Vector2 screen(1080, 1920);
    ExpectRect(child->ScreenRect(screen), {{640, 1010}, {740, 1060}}, "top-right corner");

    parent->GetTransform().SetLocalScale({2.f, 2.f, 1.f});  // around the parent's pivot
    // The parent's pivot is its centre (540, 960). The child's corner lies (200, 100) away from
    // it, and doubling that gives (940, 1160).
    ExpectRect(child->ScreenRect(screen), {{740, 1060}, {940, 1160}}, "scaled parent");
    EXPECT_EQ(child->RectSize(screen), Vector2(100, 50)) << "own units do not change";

    // Back to normal size first, so that the next check sees the rotation alone.
    parent->GetTransform().SetLocalScale({1.f, 1.f, 1.f});
    parent->GetTransform().SetLocalEulerAngles({0.f, 0.f, 90.f});  // counter-clockwise
    // A quarter turn maps an offset (x, y) from the pivot to (-y, x). The child spans 100 to 200
    // by 50 to 100 from the centre, which becomes -100 to -50 by 100 to 200.
    ExpectRect(child->ScreenRect(screen), {{440, 1060}, {490, 1160}}, "rotated parent");

    child->GetTransform().SetLocalPosition({-5.f, 0.f, 0.f});  // local position adds on
    // The offset is along the parent's axes: turned by 90 degrees, 5 to the left becomes 5 down,
    // from 1060 to 1055.
    EXPECT_NEAR(child->ScreenRect(screen).Min.y, 1055.f, 1e-3f);
}

TEST_F(RectTransformTest, RotatedRectContainsOnlyItsTurnedFootprint) {
    RectTransform* needle = Widget("needle", {540, 960}, {400, 20});
    const Vector2 screen(1080, 1920);
    EXPECT_TRUE(needle->ContainsScreenPoint({720, 960}, screen));
    needle->GetTransform().SetLocalEulerAngles({0.f, 0.f, 90.f});
    // The point is 180 to the right of the centre, inside the length of 400 but far outside the
    // width of 20 once the needle stands upright.
    EXPECT_FALSE(needle->ContainsScreenPoint({720, 960}, screen));
    EXPECT_TRUE(needle->ContainsScreenPoint({540, 1140}, screen));
}

TEST_F(RectTransformTest, PlaceAtScreenPointPutsThePivotUnderThePoint) {
    // Half the reference size, so the canvas scale is 0.5 and any mix-up of pixels and canvas
    // units would show in the results.
    Device::SetScreenSize(540, 960);
    const Vector2 screen(540, 960);
    RectTransform* parent = Widget("parent", {300, 700}, {600, 600});
    RectTransform* rect = Widget("rect", {0, 0}, {80, 80}, &parent->GetTransform());
    // Anchored away from the parent's centre, so placing the rect must take both the anchor and
    // the parent's own position into account.
    rect->SetAnchors({0.25f, 0.25f}, {0.25f, 0.25f});
    rect->PlaceAtScreenPoint({123, 456}, screen);
    const Rect r = rect->ScreenRect(screen);
    EXPECT_NEAR(r.Center().x, 123.f, 1e-3f);
    EXPECT_NEAR(r.Center().y, 456.f, 1e-3f);
    const auto local = rect->ScreenPointToLocalPoint({133, 456}, screen);
    // Stops the test here when there is no result, because the next lines dereference it.
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, 20.f, 1e-3f);  // 10 pixels are 20 canvas units at half scale
    EXPECT_NEAR(local->y, 0.f, 1e-3f);
}

TEST_F(RectTransformTest, ZeroScaleCollapsesAndContainsNothing) {
    RectTransform* rect = Widget("popped", {540, 960}, {200, 200});
    rect->GetTransform().SetLocalScale(Vector3(0.f));
    EXPECT_FALSE(rect->ContainsScreenPoint({540, 960}, {1080, 1920}));
    // A scale of zero cannot be undone, so no local point exists and the result is empty, even at
    // the pivot itself.
    EXPECT_FALSE(rect->ScreenPointToLocalPoint({540, 960}, {1080, 1920}));
}

TEST_F(RectTransformTest, CanvasScaleMatchesWidthHeightOrBetween) {
    struct Case {
        Vector2 Screen;
        float Match, Scale;
        bool Fits = false;
    } cases[] = {
        {{1080, 1920}, 0.3f, 1.f},
        {{540, 960}, 0.7f, 0.5f},
        {{2160, 1920}, 0.f, 2.f},
        {{2160, 1920}, 1.f, 1.f},
        {{2160, 1920}, 0.5f, std::sqrt(2.f)},
        {{0, 0}, 0.5f, 1.f},
        // Fitting the reference: the tighter side wins, whatever the match.
        {{1280, 1024}, 0.f, 1024.f / 1920.f, true},
        {{540, 1200}, 1.f, 0.5f, true},
        {{540, 960}, 0.5f, 0.5f, true},
    };
    // With ratios of 2 for the width and 1 for the height, a match of 0.5 gives the square root of
    // 2 and not 1.5: the ratios are blended as powers, 2^0.5 * 1^0.5. A screen of zero size falls
    // back to a scale of 1.
    for (const Case& c : cases) {
        canvas->SetMatchWidthOrHeight(c.Match);
        // When fitting, the smaller ratio is used: 1280 x 1024 gives about 1.19 and 0.53, so the
        // height decides even though the match of 0 asks for the width.
        canvas->SetFitsReference(c.Fits);
        EXPECT_NEAR(canvas->ScaleFactor(c.Screen), c.Scale, 1e-5f)
            << c.Screen.x << "x" << c.Screen.y;
    }
}

// In a run, -1 marks plain text and any other number is the sprite's index. Spaces beside a tag
// stay in the text.
TEST(TextRunsTest, SpriteTagsBecomeIconRunsAndOtherTextStays) {
    using Runs = std::vector<TextRun>;
    EXPECT_EQ(Text::ParseRuns("0.0  <sprite=0>"), (Runs{{"0.0  ", -1}, {"", 0}}));
    EXPECT_EQ(Text::ParseRuns("+12.5 <sprite index=3>!"),
              (Runs{{"+12.5 ", -1}, {"", 3}, {"!", -1}}));
    // A sprite tag without a number is no sprite, and other tags are not interpreted here, so the
    // whole string stays one run.
    EXPECT_EQ(Text::ParseRuns("<b>x</b> <sprite=>"), (Runs{{"<b>x</b> <sprite=>", -1}}));
    EXPECT_EQ(Text::ParseRuns(""), Runs{});
}

}  // namespace

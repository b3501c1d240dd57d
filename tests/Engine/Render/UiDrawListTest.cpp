/*
 * Checks how a canvas of widgets becomes a flat list of items to draw, and how sprite names and
 * fill settings become shapes. The widget tests build objects on the fixture's canvas, collect the
 * list for a half-size window and compare placement, order, colour and fill in pixels. The sprite
 * and polygon tests call their functions directly and need no scene.
 */
#include <gtest/gtest.h>

#include "Engine/Render/UiDrawList.h"
#include "Engine/UI/UiFixture.h"

using namespace Engine;

namespace {

class UiDrawListTest : public EngineTest::UiTest {
protected:
    // Portrait window at half the reference size: one canvas unit is half a pixel.
    const Vector2 screen{540.f, 960.f};

    // Collects afresh on each call, so a test can change a widget and call again to see the
    // effect.
    std::vector<UiItem> Items() { return CollectUi(screen).Items; }
};

// Anchors and positions in the 1080 x 1920 reference land on pixels scaled to the window.
TEST_F(UiDrawListTest, WidgetsArePlacedInPixelsFromTheirAnchors) {
    GameObject* o = GameObject::Create("TopCentre", &canvas->GetTransform());
    auto* rect = o->AddComponent<RectTransform>();
    // With both anchors at one point the size delta is the full size. The anchor lands at (270,
    // 960) pixels, y pointing up, and the offset of -120 units moves the centre 60 pixels down.
    rect->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    rect->SetAnchoredPosition({0.f, -120.f});
    rect->SetSizeDelta({400.f, 80.f});
    o->AddComponent<Text>()->SetText("7");
    const auto items = Items();
    // Asserted, not just expected, because the lines below index the first item.
    ASSERT_EQ(items.size(), 1u);
    const Rect bounds = items[0].Placement.ScreenBounds();
    EXPECT_NEAR(bounds.Min.x, 270.f - 100.f, 1e-3f);
    EXPECT_NEAR(bounds.Max.x, 270.f + 100.f, 1e-3f);
    EXPECT_NEAR(bounds.Center().y, 960.f - 60.f, 1e-3f);
    EXPECT_NEAR(bounds.Size().y, 40.f, 1e-3f);
    EXPECT_EQ(items[0].Kind, UiItemKind::Text);
    EXPECT_EQ(items[0].Characters, "7");
}

// An inactive object and a fully transparent image both produce no item. A child follows its
// parent directly, ahead of the parent's next sibling.
TEST_F(UiDrawListTest, ItemsComeInDrawingOrderWithoutHiddenOnes) {
    RectTransform* back = Widget("back", {500, 500}, {400, 400});
    RectTransform* child = Widget("child", {100, 100}, {50, 50}, &back->GetTransform());
    Widget("front", {600, 600}, {100, 100});
    Widget("gone", {600, 600}, {100, 100})->GetGameObject().SetActive(false);
    Widget("clear", {600, 600}, {100, 100})->GetGameObject().GetComponent<Image>()->SetAlpha(0.f);
    (void)child;
    const auto items = Items();
    ASSERT_EQ(items.size(), 3u);
    // Items are told apart by geometry at half scale: 400 units wide gives 200 pixels, 50 gives
    // 25, and a centre at 600 gives 300.
    EXPECT_NEAR(items[0].Placement.ScreenBounds().Size().x, 200.f, 1e-3f);    // back
    EXPECT_NEAR(items[1].Placement.ScreenBounds().Size().x, 25.f, 1e-3f);     // its child
    EXPECT_NEAR(items[2].Placement.ScreenBounds().Center().x, 300.f, 1e-3f);  // front
}

TEST_F(UiDrawListTest, ButtonsTintTheirGraphic) {
    Button* button = MakeButton("b", {500, 500}, {100, 100});
    Image* image = button->GetGameObject().GetComponent<Image>();
    image->SetColor({1.f, 0.5f, 0.f, 1.f});
    button->SetTargetGraphic(image);
    // While the button is interactable, the graphic's own colour comes through unchanged.
    EXPECT_EQ(Items().at(0).Colour, image->GetColor());
    button->SetInteractable(false);
    const Color tint = button->DisabledTint();
    const Color c = Items().at(0).Colour;
    // The disabled tint multiplies the image colour channel by channel. Red and alpha are 1 and so
    // equal the tint, while green is halved.
    EXPECT_FLOAT_EQ(c.r, tint.r);
    EXPECT_FLOAT_EQ(c.g, 0.5f * tint.g);
    EXPECT_FLOAT_EQ(c.a, tint.a);
}

TEST_F(UiDrawListTest, ImagesCarryTheirFill) {
    Image* image = Widget("bar", {500, 500}, {100, 20})->GetGameObject().GetComponent<Image>();
    image->SetType(ImageType::Filled);
    image->SetFillAmount(0.25f);
    image->SetSprite("JoystickKnob");
    const UiItem item = Items().at(0);
    EXPECT_EQ(item.Type, ImageType::Filled);
    EXPECT_FLOAT_EQ(item.FillAmount, 0.25f);
    EXPECT_EQ(item.Sprite, UiSprite::Disc);
}

TEST(UiSpriteTest, NamesPickTheShape) {
    EXPECT_EQ(SpriteFor(""), UiSprite::Rect);
    EXPECT_EQ(SpriteFor("Panel"), UiSprite::Rect);
    EXPECT_EQ(SpriteFor("CoinIcon"), UiSprite::Disc);
    EXPECT_EQ(SpriteFor("circle_white"), UiSprite::Disc);
    EXPECT_EQ(SpriteFor("RimRing"), UiSprite::Ring);
}

TEST(FilledPolygonTest, TheFilledPartFollowsMethodOriginAndAmount) {
    const Rect r{{0.f, 0.f}, {100.f, 20.f}};
    struct Case {
        FillMethod Method;
        int Origin;
        float Amount;
        Rect Expected;  // bounds of the polygon
    };
    // Origin 0 fills from the minimum edge and origin 1 from the maximum: a quarter of 100 covers
    // 0 to 25 or 75 to 100.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, {{0.f, 0.f}, {25.f, 20.f}}},
        {FillMethod::Horizontal, 1, 0.25f, {{75.f, 0.f}, {100.f, 20.f}}},
        {FillMethod::Vertical, 0, 0.5f, {{0.f, 0.f}, {100.f, 10.f}}},
        {FillMethod::Vertical, 1, 0.5f, {{0.f, 10.f}, {100.f, 20.f}}},
        {FillMethod::Horizontal, 0, 1.7f, {{0.f, 0.f}, {100.f, 20.f}}},  // limited to 1
        {FillMethod::Radial360, 0, 1.f, {{0.f, 0.f}, {100.f, 20.f}}},
    };
    for (const Case& c : cases) {
        const auto poly = FilledPolygon(r, ImageType::Filled, c.Method, c.Origin, true, c.Amount);
        // Fewer than three points enclose no area, and the next line reads the first point.
        ASSERT_GE(poly.size(), 3u);
        // Starting from a vertex instead of zero keeps the origin out of the box, which would
        // spoil cases such as 75 to 100.
        Rect b{poly[0], poly[0]};
        for (Vector2 p : poly) {
            b.Min = glm::min(b.Min, p);
            b.Max = glm::max(b.Max, p);
        }
        EXPECT_NEAR(b.Min.x, c.Expected.Min.x, 1e-3f);
        EXPECT_NEAR(b.Min.y, c.Expected.Min.y, 1e-3f);
        EXPECT_NEAR(b.Max.x, c.Expected.Max.x, 1e-3f);
        EXPECT_NEAR(b.Max.y, c.Expected.Max.y, 1e-3f);
    }
    // A filled image at zero has no polygon at all, while a simple image ignores the amount and
    // keeps its four corners.
    EXPECT_TRUE(FilledPolygon(r, ImageType::Filled, FillMethod::Horizontal, 0, true, 0.f).empty());
    EXPECT_EQ(FilledPolygon(r, ImageType::Simple, FillMethod::Horizontal, 0, true, 0.f).size(), 4u);
    // A quarter pie, clockwise from the top: the top-right quarter of the rect.
    const auto quarter = FilledPolygon(r, ImageType::Filled, FillMethod::Radial360, 0, true, 0.25f);
    // The rect's centre is (50, 10), so each point must lie right of and above it, within
    // rounding.
    for (Vector2 p : quarter) {
        EXPECT_GE(p.x, 50.f - 1e-3f);
        EXPECT_GE(p.y, 10.f - 1e-3f);
    }
}

}  // namespace

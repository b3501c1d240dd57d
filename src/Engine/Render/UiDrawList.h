#pragma once
// One frame of the UI as the window draws it, collected from the canvases without any graphics
// API: every visible image, text and video of every canvas, in drawing order (world-space
// canvases first, placed where the main camera sees them; then the screen-space canvases back to
// front, each in hierarchy order). Each item carries its own rectangle and the map from it to
// screen pixels (origin bottom-left), so a renderer only has to fill shapes.
//
// An image's colour is its sprite colour times its own colour, multiplied by the tint of the
// Selectable that targets it (pressed, disabled). Fully transparent items are left out.
#include <array>
#include <string>
#include <vector>

#include <glm/mat3x3.hpp>

#include "Engine/Math/Color.h"
#include "Engine/Math/Vector.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {

enum class UiItemKind { Image, Text, Video };
// How an image is filled: a plain rectangle, or a round sprite (a disc inscribed in the rect).
enum class UiSprite { Rect, Disc, Ring };

struct UiItem {
    UiItemKind Kind = UiItemKind::Image;
    RectPlacement Placement;
    Color Colour = Color::White();
    // Image.
    UiSprite Sprite = UiSprite::Rect;
    ImageType Type = ImageType::Simple;
    FillMethod Method = FillMethod::Horizontal;
    int FillOrigin = 0;
    bool FillClockwise = true;
    float FillAmount = 1.f;
    // Text.
    std::string Characters;
    float FontSize = 36.f;
    TextAlignment Alignment = TextAlignment::Center;
    // Video: seconds into the clip and its length.
    double VideoTime = 0.0;
    double VideoLength = 0.0;
    std::string VideoName;

    std::array<Vector2, 4> ScreenCorners() const { return Placement.ScreenCorners(); }
};

struct UiDrawList {
    std::vector<UiItem> Items;
};

// Collects every live canvas for a screen of screenSize pixels.
UiDrawList CollectUi(Vector2 screenSize);

// Which sprite a sprite name stands for: names with "circle", "disc", "round", "dot", "knob",
// "coin" or "joystick" are discs, "ring" a ring; anything else (and none) a plain rectangle.
UiSprite SpriteFor(const std::string& spriteName);

// The filled part of an image in its own rect, as a convex polygon (a fan from its first point);
// empty when nothing is filled. A simple image is its whole rect.
std::vector<Vector2> FilledPolygon(const Rect& rect, ImageType type, FillMethod method, int origin,
                                   bool clockwise, float amount);

}  // namespace Engine

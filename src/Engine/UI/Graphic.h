#pragma once
// Drawable widgets. Each sits on an object with a RectTransform, which gives its rectangle; the
// renderer draws them in the canvas's order and tests inspect them. A graphic with RaycastTarget
// set catches pointer events over its rectangle (and blocks what is behind it); an inactive or
// disabled graphic catches nothing.
#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Math/Color.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {

class Graphic : public Component {
public:
    Color GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    // Sets only the alpha channel.
    void SetAlpha(float alpha) { _color.a = alpha; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

    // The RectTransform of its object (nullptr when the object has none).
    RectTransform* GetRectTransform() const { return GetComponent<RectTransform>(); }

private:
    Color _color = Color::White();
    bool _raycastTarget = true;
};

enum class ImageType { Simple, Filled };
// How a filled image is cut: from left to right, bottom to top, or as a pie (clockwise from the
// top by default).
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    // The sprite's name in the built-in resources; empty: a plain rectangle of the colour.
    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string sprite) { _sprite = std::move(sprite); }
    // The sprite's own colour, which the image's colour tints (white: the colour alone). A
    // button's grey-out or press tint darkens it instead of replacing it.
    Color SpriteColor() const { return _spriteColor; }
    void SetSpriteColor(const Color& color) { _spriteColor = color; }
    ImageType Type() const { return _type; }
    void SetType(ImageType type) { _type = type; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    // 0: left / bottom / top (radial); 1: right / top / ... : where the filled part starts.
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
    // The drawn fraction of a filled image, limited to [0, 1] (a larger or smaller value is
    // stored limited; NaN counts as 0).
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);

private:
    std::string _sprite;
    Color _spriteColor = Color::White();
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    float _fillAmount = 1.f;
};

enum class TextAlignment {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight
};

// A piece of a text: plain characters, or an inline sprite (SpriteIndex >= 0, Characters empty).
struct TextRun {
    std::string Characters;
    int SpriteIndex = -1;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Text as the game writes it: the raw string is kept, including inline sprite tags
// ("<sprite=0>" or "<sprite index=0>") that the renderer draws as icons of the text's sprite
// sheet. Other tags are left as characters.
class Text : public Graphic {
public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment) { _alignment = alignment; }

    std::vector<TextRun> Runs() const { return ParseRuns(_text); }
    static std::vector<TextRun> ParseRuns(const std::string& text);

private:
    std::string _text;
    float _fontSize = 36.f;
    TextAlignment _alignment = TextAlignment::Center;
};

}  // namespace Engine

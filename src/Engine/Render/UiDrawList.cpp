/*
 * Turns the canvas hierarchy into a flat list of items whose order is the drawing order. CollectUi
 * picks the root canvases and gives each a placement; Visit walks the tree, narrowing that
 * placement at each RectTransform, and AddGraphics emits the items of one object. World-space
 * canvases get an extra map through the main camera in front of their own. SpriteFor and
 * FilledPolygon hold the shape rules: the first runs while collecting, the second works out the
 * outline of a filled image from plain values.
 */
#include "Engine/Render/UiDrawList.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "Engine/Camera/Camera.h"
#include "Engine/Core/GameObject.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Selectable.h"
#include "Engine/Video/VideoPlayer.h"

namespace Engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The tint of a Selectable on the graphic's object (or its parent's) that targets it.
Color TintFor(const Graphic& graphic) {
    // The second slot stays null for an object without a parent. The object itself is searched
    // before its parent, and the first Selectable that targets this graphic decides the tint.
    const GameObject* objects[] = {&graphic.GetGameObject(), nullptr};
    if (const Transform* parent = graphic.GetTransform().Parent())
        objects[1] = &parent->GetGameObject();
    for (const GameObject* o : objects)
        if (o)
            for (const Selectable* s : o->GetComponents<Selectable>())
                if (s->TargetGraphic() == &graphic)
                    return s->CurrentTint();
    return Color::White();
}

void AddGraphics(const GameObject& object, const RectPlacement& placement, UiDrawList& out) {
    for (const Graphic* g : object.GetComponents<Graphic>()) {
        if (!g->IsActiveAndEnabled())
            continue;
        UiItem item;
        item.Placement = placement;
        item.Colour = Multiply(g->GetColor(), TintFor(*g));
        if (item.Colour.a <= 0.f)
            continue;
        if (const auto* image = dynamic_cast<const Image*>(g)) {
            item.Kind = UiItemKind::Image;
            item.Colour = Multiply(image->SpriteColor(), item.Colour);
            // Tested a second time because the sprite colour has only now been multiplied in and
            // may bring the alpha to zero.
            if (item.Colour.a <= 0.f)
                continue;
            item.Sprite = SpriteFor(image->Sprite());
            item.Type = image->Type();
            item.Method = image->GetFillMethod();
            item.FillOrigin = image->FillOrigin();
            item.FillClockwise = image->FillClockwise();
            item.FillAmount = image->FillAmount();
        } else if (const auto* text = dynamic_cast<const Text*>(g)) {
            if (text->GetText().empty())
                continue;
            item.Kind = UiItemKind::Text;
            item.Characters = text->GetText();
            item.FontSize = text->FontSize();
            item.Alignment = text->Alignment();
        } else {
            // A Graphic that is neither Image nor Text yields no item.
            continue;
        }
        out.Items.push_back(std::move(item));
    }
    // The video is appended after the object's graphics and before its children are visited, so it
    // is drawn over the former and under the latter.
    if (const auto* video = object.GetComponent<VideoPlayer>();
        video && video->IsActiveAndEnabled()) {
        UiItem item;
        item.Kind = UiItemKind::Video;
        item.Placement = placement;
        item.VideoTime = video->Time();
        item.VideoLength = video->Clip().Length;
        item.VideoName = video->Clip().Name;
        out.Items.push_back(std::move(item));
    }
}

// Parent before children, siblings in order; inactive subtrees are skipped.
void Visit(const GameObject& object, const RectPlacement& parent, bool isRoot, UiDrawList& out) {
    if (!object.ActiveInHierarchy())
        return;
    RectPlacement placement = parent;
    // The root's placement already comes from its canvas, so its RectTransform must not be applied
    // again. An object without a RectTransform passes its parent's placement on unchanged.
    if (!isRoot)
        if (const auto* rect = object.GetComponent<RectTransform>())
            placement = rect->PlaceInside(parent);
    AddGraphics(object, placement, out);
    const Transform& t = object.GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i)
        Visit(t.GetChild(i).GetGameObject(), placement, false, out);
}

// For a world-space canvas: the affine map from its units to screen pixels, as the main camera
// sees its plane (nullopt-like: false when it is behind the camera).
bool WorldCanvasToScreen(const Canvas& canvas, Vector2 screenSize, glm::mat3& out) {
    const Camera* camera = Camera::Main();
    if (!camera)
        return false;
    const Transform& t = canvas.GetTransform();
    // Projects the canvas origin and the points one unit along its x and y axes; the differences
    // become the matrix columns. With the origin at pixel (100, 50) and the x point at (102, 50),
    // the first column is (2, 0), so canvas point (10, 0) lands at (120, 50).
    const Vector3 o = camera->WorldToScreenPoint(t.TransformPoint({0.f, 0.f, 0.f}), screenSize);
    const Vector3 x = camera->WorldToScreenPoint(t.TransformPoint({1.f, 0.f, 0.f}), screenSize);
    const Vector3 y = camera->WorldToScreenPoint(t.TransformPoint({0.f, 1.f, 0.f}), screenSize);
    // A depth of zero or less means the point is not in front of the camera, where its projected
    // pixel has no use; one such point drops the whole canvas.
    if (o.z <= 0.f || x.z <= 0.f || y.z <= 0.f)
        return false;
    out = glm::mat3(1.f);
    out[0] = {x.x - o.x, x.y - o.y, 0.f};
    out[1] = {y.x - o.x, y.y - o.y, 0.f};
    out[2] = {o.x, o.y, 1.f};
    return true;
}

bool Contains(const std::string& lower, const char* word) {
    return lower.find(word) != std::string::npos;
}

}  // namespace

UiSprite SpriteFor(const std::string& spriteName) {
    std::string lower = spriteName;
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Ring is tested first, so a name holding both "round" and "ring" gives a ring.
    if (Contains(lower, "ring"))
        return UiSprite::Ring;
    for (const char* word : {"circle", "disc", "round", "dot", "knob", "coin", "joystick"})
        if (Contains(lower, word))
            return UiSprite::Disc;
    return UiSprite::Rect;
}

std::vector<Vector2> FilledPolygon(const Rect& rect, ImageType type, FillMethod method, int origin,
                                   bool clockwise, float amount) {
    const Vector2 lo = rect.Min, hi = rect.Max;
    // A simple image ignores the fill amount, even zero. Corners run from lower left through upper
    // left and upper right to lower right.
    if (type == ImageType::Simple)
        return {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};
    amount = std::clamp(amount, 0.f, 1.f);
    if (amount <= 0.f)
        return {};
    if (method == FillMethod::Horizontal) {
        const float w = (hi.x - lo.x) * amount;
        // Origin 1 keeps the right edge fixed, any other value the left. For a rect from x 0 to
        // 200 and amount 0.25, w is 50 and x0 is 150 or 0.
        const float x0 = origin == 1 ? hi.x - w : lo.x;
        return {{x0, lo.y}, {x0, hi.y}, {x0 + w, hi.y}, {x0 + w, lo.y}};
    }
    if (method == FillMethod::Vertical) {
        const float h = (hi.y - lo.y) * amount;
        const float y0 = origin == 1 ? hi.y - h : lo.y;
        return {{lo.x, y0}, {lo.x, y0 + h}, {hi.x, y0 + h}, {hi.x, y0}};
    }
    // Radial: a pie from the top (origin 0), right (1), bottom (2) or left (3), clipped to the
    // rect by walking the angle in small steps on the inscribed ellipse's bounding square.
    const Vector2 c = rect.Center();
    const Vector2 half = (hi - lo) * 0.5f;
    // Angles are counterclockwise from the right with y up, so origin 0 starts at 90 degrees, 1 at
    // 0 and 2 at -90; a clockwise fill therefore needs a negative sweep.
    const float start = kPi * 0.5f - static_cast<float>(origin) * kPi * 0.5f;
    const float sweep = 2.f * kPi * amount * (clockwise ? -1.f : 1.f);
    // A full turn takes 48 steps of 7.5 degrees, and a quarter takes 12. The fan then holds the
    // centre and 13 edge points, since both ends of the sweep are included.
    const int steps = std::max(2, static_cast<int>(std::ceil(48.f * amount)));
    std::vector<Vector2> fan{c};
    for (int i = 0; i <= steps; ++i) {
        const float a = start + sweep * static_cast<float>(i) / static_cast<float>(steps);
        const Vector2 dir{std::cos(a), std::sin(a)};
        // Out to the rect's edge along dir.
        const float k = 1.f / std::max(std::abs(dir.x), std::abs(dir.y));
        fan.push_back(c + dir * k * half);
    }
    return fan;
}

UiDrawList CollectUi(Vector2 screenSize) {
    UiDrawList out;
    // World-space canvases (drawn under the HUD).
    for (const Canvas* canvas : Canvas::All()) {
        // Nested canvases are skipped because Visit reaches their objects from the root canvas.
        if (canvas->RenderMode() != CanvasRenderMode::WorldSpace || !canvas->IsRootCanvas())
            continue;
        glm::mat3 toScreen;
        if (!WorldCanvasToScreen(*canvas, screenSize, toScreen))
            continue;
        RectPlacement placement = canvas->Placement(screenSize);
        // The right-hand factor applies first: from the rect to canvas units, then from there to
        // pixels.
        placement.ToScreen = toScreen * placement.ToScreen;
        Visit(canvas->GetGameObject(), placement, true, out);
    }
    const std::vector<Canvas*> front = Canvas::ScreenCanvasesFrontToBack();
    // Walks the list in reverse, so the frontmost canvas is added last and drawn on top.
    for (auto it = front.rbegin(); it != front.rend(); ++it)
        Visit((*it)->GetGameObject(), (*it)->Placement(screenSize), true, out);
    return out;
}

}  // namespace Engine

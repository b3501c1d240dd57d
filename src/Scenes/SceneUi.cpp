/*
 * Builds UI objects in layers: Element places an object, Picture and Face put an image on it,
 * Caption adds text, and the button helpers combine these. Objects are created under the given
 * parent, and the helpers keep no state of their own. The returned pointer is the part a scene
 * builder goes on to use, which for captions and buttons is the component and not its object.
 */
#include "Scenes/SceneUi.h"

#include <utility>

#include "Engine/UI/RectTransform.h"

namespace Gulpa::Scenes {

using Engine::GameObject;
using Engine::RectTransform;
using Engine::Transform;
using Engine::Vector2;

GameObject* Element(std::string name, Transform& parent, Vector2 anchor, Vector2 size,
                    Vector2 position) {
    GameObject* object = GameObject::Create(std::move(name), &parent);
    auto* rect = object->AddComponent<RectTransform>();
    // Both anchors are the same point, so the size delta is the element's full size and does not
    // follow the parent's.
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return object;
}

GameObject* FullScreen(std::string name, Transform& parent) {
    GameObject* object = GameObject::Create(std::move(name), &parent);
    object->AddComponent<RectTransform>()->Stretch();
    return object;
}

Engine::Image* Picture(GameObject& object, const Engine::Color& color, Touches touches) {
    auto* image = object.AddComponent<Engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(touches == Touches::Caught);
    return image;
}

Engine::Image* Face(GameObject& object, const Engine::Color& color) {
    // The graphic colour stays white because tinting works on it; the sprite carries the real
    // colour.
    Engine::Image* image = Picture(object, Engine::Color::White(), Touches::Caught);
    image->SetSpriteColor(color);
    return image;
}

Engine::Text* Caption(std::string name, Transform& parent, Vector2 anchor, Vector2 size,
                      Vector2 position, std::string text, float fontSize) {
    GameObject* object = Element(std::move(name), parent, anchor, size, position);
    auto* caption = object->AddComponent<Engine::Text>();
    caption->SetText(std::move(text));
    caption->SetFontSize(fontSize);
    // A touch on a label goes through to the face behind it, which is what makes the button react.
    caption->SetRaycastTarget(false);
    return caption;
}

Engine::Text* PlatedCaption(std::string name, Transform& parent, Vector2 anchor, Vector2 size,
                            Vector2 position, std::string text, float fontSize) {
    GameObject* plate = Element(std::move(name), parent, anchor, size, position);
    Picture(*plate, {0.f, 0.f, 0.f, 0.55f}, Touches::PassThrough);
    // Returns the inner text, so moving or hiding the whole thing means going through its parent,
    // the plate.
    return Caption("Text", plate->GetTransform(), {0.5f, 0.5f}, size, Vector2(0.f), std::move(text),
                   fontSize);
}

Engine::Button* ButtonOn(GameObject& object, Engine::Graphic* target) {
    auto* button = object.AddComponent<Engine::Button>();
    button->SetTargetGraphic(target);
    return button;
}

Engine::Button* LabelledButton(std::string name, Transform& parent, Vector2 anchor, Vector2 size,
                               Vector2 position, std::string label, const Engine::Color& color) {
    constexpr float kLabelFontSize = 52.f;
    constexpr float kLabelInset = 10.f;
    GameObject* object = Element(std::move(name), parent, anchor, size, position);
    // The button comes before its image on the object.
    auto* button = object->AddComponent<Engine::Button>();
    // ButtonOn(*object, Face(...)) would add the image first, because the argument is evaluated
    // before the call.
    button->SetTargetGraphic(Face(*object, color));
    // The inset comes off twice per axis: a 300 by 100 button gets a 280 by 80 label.
    Caption("Label", object->GetTransform(), {0.5f, 0.5f}, size - Vector2(2.f * kLabelInset),
            Vector2(0.f), std::move(label), kLabelFontSize);
    return button;
}

}  // namespace Gulpa::Scenes

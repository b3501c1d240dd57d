#pragma once
// The building blocks every scene builder makes its screens of: placed and full-size UI objects,
// flat-coloured images, captions and buttons. Placement follows one order everywhere: the parent,
// then the anchor (one point of the parent, both rect anchors), the size, the offset from the
// anchor.
#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Color.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/Selectable.h"

namespace Gulpa::Scenes {

// Anchors: points of the parent, as fractions of its sides.
constexpr Engine::Vector2 kCentre{0.5f, 0.5f};
constexpr Engine::Vector2 kTop{0.5f, 1.f};
constexpr Engine::Vector2 kBottom{0.5f, 0.f};
constexpr Engine::Vector2 kTopRight{1.f, 1.f};

// The colours the panels and dialogs share: a card, its main (confirming) button, a plain one.
inline const Engine::Color kCard{0.16f, 0.18f, 0.26f, 1.f};
// Dark enough that their white labels read at 3:1 or better, also while greyed out.
inline const Engine::Color kConfirm{0.13f, 0.55f, 0.24f, 1.f};
inline const Engine::Color kPlain{0.45f, 0.47f, 0.52f, 1.f};

// Whether an image takes the touches that land on it, so that they do not reach what lies behind.
enum class Touches { Caught, PassThrough };

// A UI object under parent with its rect anchored at anchor.
Engine::GameObject* Element(std::string name, Engine::Transform& parent, Engine::Vector2 anchor,
                            Engine::Vector2 size, Engine::Vector2 position = Engine::Vector2(0.f));

// A UI object under parent that covers all of it.
Engine::GameObject* FullScreen(std::string name, Engine::Transform& parent);

// A flat image of one colour on object.
Engine::Image* Picture(Engine::GameObject& object, const Engine::Color& color, Touches touches);

// A button's face: an image whose sprite has the colour, so that a press tint or a grey-out
// darkens the colour instead of replacing it.
Engine::Image* Face(Engine::GameObject& object, const Engine::Color& color);

// A text object under parent; captions never take touches.
Engine::Text* Caption(std::string name, Engine::Transform& parent, Engine::Vector2 anchor,
                      Engine::Vector2 size, Engine::Vector2 position, std::string text,
                      float fontSize);

// A caption on a dark plate of the same size (the plate is the caption's parent, named name), for
// texts that sit straight over the 3D view.
Engine::Text* PlatedCaption(std::string name, Engine::Transform& parent, Engine::Vector2 anchor,
                            Engine::Vector2 size, Engine::Vector2 position, std::string text,
                            float fontSize);

// A button on object that tints target when pressed.
Engine::Button* ButtonOn(Engine::GameObject& object, Engine::Graphic* target);

// A button of one colour with its label ("Label", 10 units inside each edge) in the middle.
Engine::Button* LabelledButton(std::string name, Engine::Transform& parent, Engine::Vector2 anchor,
                               Engine::Vector2 size, Engine::Vector2 position, std::string label,
                               const Engine::Color& color);

}  // namespace Gulpa::Scenes

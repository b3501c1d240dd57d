/*
 * Computes one frame of the looping clip as a list of UI shapes, with no state kept between calls.
 * The video's time is reduced to a phase, the phase to a sideways swing from -1 to 1, and that
 * swing moves both the hole and the finger, which keeps them in step. The list is in painting
 * order, ground first and fingertip last.
 */
#include "App/Desktop/TutorialClip.h"

#include <cmath>
#include <numbers>

namespace Gulpa::App {

namespace {

Engine::UiItem Shape(const Engine::UiItem& video, Engine::UiSprite sprite, Engine::Vector2 centre,
                     Engine::Vector2 size, Engine::Color colour) {
    Engine::UiItem item;
    item.Kind = Engine::UiItemKind::Image;
    item.Sprite = sprite;
    item.Colour = colour;
    // Sharing the video's transform lets the shapes be placed in its local units and still move
    // and scale with it.
    item.Placement.ToScreen = video.Placement.ToScreen;
    item.Placement.LocalRect = {centre - size * 0.5f, centre + size * 0.5f};
    return item;
}

}  // namespace

std::vector<Engine::UiItem> TutorialClipFrame(const Engine::UiItem& video) {
    using Engine::UiSprite;
    const Engine::Rect& r = video.Placement.LocalRect;
    const Engine::Vector2 size = r.Size();
    const double length = video.VideoLength > 0.0 ? video.VideoLength : kTutorialClipSeconds;
    // Negative times count as 0, so the phase stays in 0 to 1. At 3.0 s with a length of 2.4 s it
    // is 0.6 / 2.4 = 0.25, where the swing is at its far right.
    const double phase = std::fmod(std::max(video.VideoTime, 0.0), length) / length;
    // Left to right and back, easing at the turns.
    const float swing = static_cast<float>(std::sin(phase * 2.0 * std::numbers::pi));
    // Discs are sized by the shorter side, so they stay round in a wide or tall rectangle.
    const float unit = std::min(size.x, size.y);
    const Engine::Vector2 c = r.Center();

    std::vector<Engine::UiItem> items;
    items.push_back(Shape(video, UiSprite::Rect, c, size, {0.36f, 0.6f, 0.38f, 0.9f}));
    const Engine::Vector2 hole = c + Engine::Vector2(swing * size.x * 0.3f, unit * 0.12f);
    items.push_back(Shape(video, UiSprite::Disc, hole, Engine::Vector2(unit * 0.3f),
                          {0.03f, 0.03f, 0.06f, 1.f}));
    items.push_back(Shape(video, UiSprite::Ring, hole, Engine::Vector2(unit * 0.34f),
                          {0.95f, 0.95f, 1.f, 1.f}));
    // The joystick under the finger, and the finger leading the hole.
    const Engine::Vector2 press = c + Engine::Vector2(0.f, -unit * 0.22f);
    // The reach of 0.16 is just under the joystick's radius of 0.17, so the finger's centre stays
    // on the disc.
    const Engine::Vector2 finger = press + Engine::Vector2(swing * unit * 0.16f, 0.f);
    items.push_back(
        Shape(video, UiSprite::Disc, press, Engine::Vector2(unit * 0.34f), {1.f, 1.f, 1.f, 0.3f}));
    items.push_back(
        Shape(video, UiSprite::Disc, finger, Engine::Vector2(unit * 0.14f), {1.f, 1.f, 1.f, 0.9f}));
    const Engine::Color skin{0.98f, 0.8f, 0.66f, 1.f};
    // The finger's body spans from 0.27 to 0.01 units below the touch point; the small disc after
    // it rounds off the upper end.
    items.push_back(Shape(video, UiSprite::Rect, finger + Engine::Vector2(0.f, -unit * 0.14f),
                          {unit * 0.09f, unit * 0.26f}, skin));
    items.push_back(Shape(video, UiSprite::Disc, finger + Engine::Vector2(0.f, -unit * 0.02f),
                          Engine::Vector2(unit * 0.09f), skin));
    return items;
}

}  // namespace Gulpa::App

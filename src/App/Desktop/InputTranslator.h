#pragma once
// Turns the window's SDL events into the engine's input events: the left mouse button and the
// fingers of a touch screen become pointers (pixels, origin bottom-left), keys become key codes,
// typed text stays text. Touch also makes SDL send mouse events; those are dropped here (the
// finger already counts), so a tap is one pointer, not two. Which finger counts is the engine's
// business (multi-touch off: the first one). Closing the window, Esc and Ctrl+Q ask to quit; they
// are not passed on to the game.
#include <cstdint>
#include <map>
#include <vector>

#include <SDL.h>

#include "Engine/Input/Input.h"

namespace Gulpa::App {

class InputTranslator {
public:
    // The events for one SDL event, for a window of width x height pixels.
    std::vector<Engine::InputEvent> Translate(const SDL_Event& event, int width, int height);

    static Engine::KeyCode KeyFor(SDL_Scancode scancode);
    // Whether this event asks the game to quit (the window closed, Esc, Ctrl+Q).
    static bool AsksToQuit(const SDL_Event& event);
    // The window lost focus and the engine lifts everything held (Input::QueueReleaseAll): the
    // button and the fingers held until now are forgotten, so that their late releases are not
    // passed on and the next press after focus returns counts.
    void ForgetHeld();

private:
    int FingerId(SDL_FingerID finger, bool allocate);
    void ForgetFinger(SDL_FingerID finger);

    std::map<SDL_FingerID, int> _fingers;
    bool _mouseDown = false;
};

}  // namespace Gulpa::App

/*
 * Maps one SDL event at a time to zero or one engine event. Translate switches on the event type,
 * drops what does not count and builds the rest through the small helpers above it. Two pieces of
 * state last between calls: the ids given to the fingers now down, and whether the left button is
 * held. They let a release be passed on just when its press was, and ForgetHeld clears both.
 */
#include "App/Desktop/InputTranslator.h"

#include <algorithm>

namespace Gulpa::App {

namespace {

using Engine::InputEvent;
using Engine::InputEventType;
using Engine::KeyCode;

Engine::Vector2 FromWindow(float x, float y, int height) {
    // SDL counts y downwards from the top edge, so height must be in the same pixels as x and y.
    return Engine::Input::ScreenPointFromTopLeft({x, y}, height);
}

InputEvent Pointer(InputEventType type, int id, Engine::Vector2 position) {
    InputEvent e;
    e.Type = type;
    e.PointerId = id;
    e.Position = position;
    return e;
}

InputEvent Key(InputEventType type, KeyCode key) {
    InputEvent e;
    e.Type = type;
    e.Key = key;
    return e;
}

}  // namespace

KeyCode InputTranslator::KeyFor(SDL_Scancode s) {
    // The ranges rely on both enums being consecutive: SDL_SCANCODE_C is two past A, so it gives
    // KeyCode::A + 2.
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
    // SDL places 0 after 9, not before 1, so the zero key has its own case in the switch.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_RETURN:
            return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_DELETE:
            return KeyCode::Delete;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightControl;
        default:
            // Translate drops a key that maps to None.
            return KeyCode::None;
    }
}

// Translate does not filter these keys itself (KeyFor still maps Escape), so the caller has to ask
// here first.
bool InputTranslator::AsksToQuit(const SDL_Event& event) {
    if (event.type == SDL_QUIT)
        return true;
    if (event.type != SDL_KEYDOWN)
        return false;
    const SDL_Keysym& key = event.key.keysym;
    // Ctrl+Q by the letter on the key (the layout's Q), Esc by its place.
    return key.scancode == SDL_SCANCODE_ESCAPE || (key.sym == SDLK_q && (key.mod & KMOD_CTRL));
}

int InputTranslator::FingerId(SDL_FingerID finger, bool allocate) {
    if (auto it = _fingers.find(finger); it != _fingers.end())
        return it->second;
    // A negative result tells Translate that the finger is not being tracked.
    if (!allocate)
        return -2;
    // The smallest id not in use, so that ids stay small as fingers come and go.
    int id = 0;
    // With ids 0, 1 and 2 in use and finger 1 lifted, the next finger gets 1 again.
    while (std::any_of(_fingers.begin(), _fingers.end(),
                       [id](const auto& entry) { return entry.second == id; }))
        ++id;
    _fingers[finger] = id;
    return id;
}

void InputTranslator::ForgetFinger(SDL_FingerID finger) {
    _fingers.erase(finger);
}

// Afterwards a late finger move or release finds no id, and a late button release equals the
// stored false state, so Translate drops them.
void InputTranslator::ForgetHeld() {
    _fingers.clear();
    _mouseDown = false;
}

std::vector<InputEvent> InputTranslator::Translate(const SDL_Event& event, int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            // Mouse events that SDL makes up from touches carry this special id; the finger cases
            // already handle those touches.
            if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT)
                return {};
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // A press while held, or a release while not held, changes nothing and is dropped,
            // which keeps downs and ups paired.
            if (down == _mouseDown)
                return {};
            _mouseDown = down;
            return {Pointer(down ? InputEventType::PointerDown : InputEventType::PointerUp,
                            Engine::MousePointerId,
                            FromWindow(static_cast<float>(b.x), static_cast<float>(b.y), height))};
        }
        case SDL_MOUSEMOTION: {
            const SDL_MouseMotionEvent& m = event.motion;
            if (m.which == SDL_TOUCH_MOUSEID)
                return {};
            // Moves are passed on whether or not the button is held.
            return {Pointer(InputEventType::PointerMove, Engine::MousePointerId,
                            FromWindow(static_cast<float>(m.x), static_cast<float>(m.y), height))};
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // For example, f.x of 0.25 in a window 800 pixels wide is x = 200.
            const SDL_TouchFingerEvent& f = event.tfinger;
            // Finger coordinates are fractions of the window.
            const Engine::Vector2 p = FromWindow(f.x * w, f.y * h, height);
            if (event.type == SDL_FINGERDOWN)
                return {Pointer(InputEventType::PointerDown, FingerId(f.fingerId, true), p)};
            // Only a finger-down may hand out an id; moves and releases of a finger forgotten in
            // between end here.
            const int id = FingerId(f.fingerId, false);
            if (id < 0)
                return {};
            if (event.type == SDL_FINGERMOTION)
                return {Pointer(InputEventType::PointerMove, id, p)};
            // The id is read before it is freed, so the release still carries it while the next
            // finger may take it.
            ForgetFinger(f.fingerId);
            return {Pointer(InputEventType::PointerUp, id, p)};
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Holding a key makes SDL repeat the key-down; the engine gets just the first.
            if (event.key.repeat)
                return {};
            const KeyCode key = KeyFor(event.key.keysym.scancode);
            if (key == KeyCode::None)
                return {};
            return {Key(event.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp,
                        key)};
        }
        case SDL_TEXTINPUT: {
            InputEvent e;
            e.Type = InputEventType::Text;
            e.Text = event.text.text;
            return {e};
        }
        default:
            return {};
    }
}

}  // namespace Gulpa::App
